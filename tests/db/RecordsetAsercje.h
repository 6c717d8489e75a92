/*
 * Turns an expected database error into a gtest check: a wrong number or no throw is recorded as a
 * non-fatal failure and the test goes on, while an exception of another type is not caught and
 * passes out.
 */
#pragma once
// EXPECT_BLAD(statement, number): the statement throws BladBazy with that number.
#include "common/base/Bledy.h"

#include <gtest/gtest.h>

#define EXPECT_BLAD(stmt, nr)                                                   \
    do {                                                                        \
        try {                                                                   \
            stmt;                                                               \
            ADD_FAILURE() << "no BladBazy from: " #stmt;                        \
        } catch (const klient::BladBazy& e) {                                   \
            EXPECT_EQ(e.numer(), (nr)) << e.opis().toStdString();              \
        }                                                                       \
    } while (0)
