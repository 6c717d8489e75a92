#pragma once
// The program's own folders and files are its user's alone. What the program makes is
// made so; an installation of an older version kept its work folders, its PIN file and
// the archive copies of earlier answers open to others, and the start-up closes them:
// the program directory, its work folders with everything in them, the program's files
// there (the error log, the installation settings, the packages, the database as it was
// before the last compaction), the daily copies and the PIN file of the authorization
// folder. Group and others lose their rights; the owner keeps his. The database, its
// folder and whatever holds that folder or lies in it are left as they are: a group may
// share them. Links are not followed, and files of other users are passed over; a mode
// is changed through a descriptor only, on the user's own folder or his own regular file
// with no second name.
namespace klient::shell {

void ZamknijPlikiWlasne();

// Work files of the file writer left by a program killed while writing (ZapisPliku.h) go
// from the folders the program writes: the program directory and its work folders, the
// database's folder, the copies', the authorization folder and the folders remembered for
// the operator's files. A writer still writing (another instance) keeps its own. The work
// folders of a copy, a compaction or a first start that a kill left behind (each holding
// a whole copy of the database) go too, once no program holds them.
void UsunPorzuconePlikiRoboczeProgramu();

} // namespace klient::shell
