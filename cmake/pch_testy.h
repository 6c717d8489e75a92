// Headers precompiled for the test programs: the window set, Qt Test and GoogleTest.
#pragma once
#include "pch_formy.h"
#ifdef __cplusplus
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
