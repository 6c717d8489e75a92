// Headers precompiled for the test programs: the window set and GoogleTest. Qt Test stays
// out: its headers read QT_TESTCASE_BUILDDIR, which differs between the test programs.
#pragma once
#include "pch_formy.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
