// Renames one dynamic symbol of a finished ELF64 shared library in place.
//
// The record reader is exported as "_daj_mut@16". The GNU linker reads every "@"
// in a symbol name as a version reference, so the library is linked with a
// placeholder of the same length and the name is put in afterwards. The library
// must be linked with the SysV hash table only (--hash-style=sysv); the table is
// rebuilt here because the hash of the name changes.
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t skrotElf(const char* nazwa) {
    std::uint32_t h = 0;
    for (auto* p = reinterpret_cast<const unsigned char*>(nazwa); *p; ++p) {
        h = (h << 4) + *p;
        const std::uint32_t g = h & 0xf0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

int blad(const char* tekst) {
    std::fprintf(stderr, "ZmianaNazwySymbolu: %s\n", tekst);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return blad("uzycie: ZmianaNazwySymbolu <biblioteka.so> <stara nazwa> <nowa nazwa>");
    const std::string stara = argv[2], nowa = argv[3];
    if (stara.size() != nowa.size()) return blad("nazwy musza miec te sama dlugosc");

    std::vector<char> plik;
    {
        std::ifstream we(argv[1], std::ios::binary);
        if (!we) return blad("nie mozna otworzyc biblioteki");
        plik.assign(std::istreambuf_iterator<char>(we), {});
    }
    if (plik.size() < sizeof(Elf64_Ehdr)) return blad("plik za krotki");
    Elf64_Ehdr eh;
    std::memcpy(&eh, plik.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64
        || eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr)
        || eh.e_shoff + std::uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr) > plik.size())
        return blad("to nie jest biblioteka ELF64 little-endian");

    std::vector<Elf64_Shdr> sekcje(eh.e_shnum);
    std::memcpy(sekcje.data(), plik.data() + eh.e_shoff, eh.e_shnum * sizeof(Elf64_Shdr));
    const Elf64_Shdr* dynsym = nullptr;
    const Elf64_Shdr* hash = nullptr;
    for (const auto& s : sekcje) {
        if (s.sh_offset + s.sh_size > plik.size() && s.sh_type != SHT_NOBITS) return blad("sekcja poza plikiem");
        if (s.sh_type == SHT_DYNSYM) dynsym = &s;
        if (s.sh_type == SHT_HASH) hash = &s;
        if (s.sh_type == SHT_GNU_HASH) return blad("biblioteka ma tablice GNU hash; linkuj z --hash-style=sysv");
    }
    if (!dynsym || !hash || dynsym->sh_link >= sekcje.size()) return blad("brak tablicy symboli dynamicznych lub SysV hash");
    const Elf64_Shdr& dynstr = sekcje[dynsym->sh_link];
    char* napisy = plik.data() + dynstr.sh_offset;
    const std::size_t liczba = dynsym->sh_size / sizeof(Elf64_Sym);
    auto symbol = [&](std::size_t i) {
        Elf64_Sym s;
        std::memcpy(&s, plik.data() + dynsym->sh_offset + i * sizeof(Elf64_Sym), sizeof s);
        return s;
    };
    auto nazwa = [&](std::size_t i) -> const char* {
        const auto off = symbol(i).st_name;
        return off < dynstr.sh_size ? napisy + off : "";
    };

    std::size_t znaleziony = 0;
    for (std::size_t i = 1; i < liczba; ++i)
        if (stara == nazwa(i)) znaleziony = i;
    if (!znaleziony) {
        for (std::size_t i = 1; i < liczba; ++i)
            if (nowa == nazwa(i)) return 0;   // already renamed
        return blad("nie znaleziono symbolu");
    }
    const auto poczatek = symbol(znaleziony).st_name;
    for (std::size_t i = 1; i < liczba; ++i) {
        const auto off = symbol(i).st_name;
        if (i != znaleziony && off >= poczatek && off <= poczatek + stara.size())
            return blad("napis symbolu jest wspoldzielony z innym symbolem");
    }
    std::memcpy(napisy + poczatek, nowa.data(), nowa.size());

    // Rebuild the SysV hash table: nbucket, nchain, buckets, chains.
    auto* h = reinterpret_cast<std::uint32_t*>(plik.data() + hash->sh_offset);
    const std::uint32_t nbucket = h[0], nchain = h[1];
    if (nchain != liczba || (2 + std::uint64_t(nbucket) + nchain) * 4 > hash->sh_size || nbucket == 0)
        return blad("niespojna tablica hash");
    std::uint32_t* kubelki = h + 2;
    std::uint32_t* lancuchy = kubelki + nbucket;
    std::memset(kubelki, 0, nbucket * 4);
    std::memset(lancuchy, 0, nchain * 4);
    for (std::uint32_t i = nchain; i-- > 1;) {
        const std::uint32_t k = skrotElf(nazwa(i)) % nbucket;
        lancuchy[i] = kubelki[k];
        kubelki[k] = i;
    }

    std::ofstream wy(argv[1], std::ios::binary | std::ios::trunc);
    wy.write(plik.data(), static_cast<std::streamsize>(plik.size()));
    return wy ? 0 : blad("zapis biblioteki nie powiodl sie");
}
