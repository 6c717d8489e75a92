// The system's clock keeps the zone it read when it was made: the time it gives must be
// the wall time of that zone now, and written out the way local time always was.
#include "common/base/Clock.h"
#include "common/base/Formatowanie.h"
#include "TestEnv.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace klient;

namespace {

// Two readings of the clock taken one after the other may lie a moment apart.
constexpr qint64 kOdstepSekund = 5;

class ZegarSystemowy : public test::KlientTest {};

TEST_F(ZegarSystemowy, StrefaPodanaDajeCzasTejStrefyTeraz) {
    for (const char* id : {"Europe/Warsaw", "America/New_York", "Asia/Kolkata", "UTC"}) {
        const QTimeZone strefa(id);
        ASSERT_TRUE(strefa.isValid()) << id;
        const SystemClock zegar(strefa);
        const QDateTime wzor = QDateTime::currentDateTimeUtc().toTimeZone(strefa);
        const QDateTime t = zegar.teraz();
        EXPECT_LE(std::llabs(wzor.secsTo(t)), kOdstepSekund) << id;
        EXPECT_EQ(t.offsetFromUtc(), strefa.offsetFromUtc(t)) << id;
        // The wall time of the zone, not of the machine's zone.
        const QDateTime sciany(t.date(), t.time(), Qt::UTC);
        EXPECT_LE(std::llabs(sciany.secsTo(QDateTime::currentDateTimeUtc()) + t.offsetFromUtc()), kOdstepSekund) << id;
    }
}

// The program's clock, once the test's fixed one is taken away, gives the machine's local
// time: the same date, time and offset as the system's local time, written out in the
// same text (no zone suffix) wherever the program formats or stores it.
TEST_F(ZegarSystemowy, ZegarProgramuDajeCzasLokalnyWTejSamejPostaci) {
    installClock(nullptr);
    const auto* systemowy = dynamic_cast<const SystemClock*>(&klient::clock());
    ASSERT_NE(systemowy, nullptr);
    for (int i = 0; i < 2; ++i) {   // a second reading uses the zone kept by the first
        const QDateTime lokalny = QDateTime::currentDateTime();
        const QDateTime t = Teraz();
        EXPECT_LE(std::llabs(lokalny.secsTo(t)), kOdstepSekund);
        EXPECT_EQ(t.offsetFromUtc(), lokalny.offsetFromUtc());
        const QDateTime jakLokalny(t.date(), t.time());
        EXPECT_EQ(DataBazy(t), DataBazy(jakLokalny));
        EXPECT_EQ(DataCzasISO(t), DataCzasISO(jakLokalny));
        EXPECT_EQ(FormatujDate(t, QStringLiteral("yy-mm-dd hh:nn")), FormatujDate(jakLokalny, QStringLiteral("yy-mm-dd hh:nn")));
        EXPECT_EQ(t, jakLokalny);   // the same moment
    }
    EXPECT_TRUE(systemowy->strefa().isValid()) << "the machine's zone was not kept";
}

// A clock without a zone it can use asks the system for local time each time.
TEST_F(ZegarSystemowy, BezStrefyPytaSystemOCzasLokalny) {
    const SystemClock zegar{QTimeZone()};
    const QDateTime lokalny = QDateTime::currentDateTime();
    const QDateTime t = zegar.teraz();
    EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    EXPECT_LE(std::llabs(lokalny.secsTo(t)), kOdstepSekund);
}

} // namespace
