// The test binaries' precompiled header: the libraries' one and GoogleTest.
#pragma once
#include "pch.h"
#ifdef __cplusplus
#include <QtCore/QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
