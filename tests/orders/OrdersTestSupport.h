/*
 * Test helpers: ParseJson fails the running test with the parser's message but still returns an
 * empty JsonValue so the test goes on, and RegionalScope sets regional settings for its lifetime,
 * then restores the Czech ones rather than the earlier ones.
 */
#pragma once

#include "core/Regional.h"
#include "data/JsonValue.h"

#include <gtest/gtest.h>

inline JsonValue ParseJson(QStringView text) {
    QString error;
    std::optional<JsonValue> value = JsonValue::parse(text, &error);
    EXPECT_TRUE(value) << error.toStdString() << " in " << text.toString().toStdString();
    return value.value_or(JsonValue());
}

// Switches the regional settings for one test.
class RegionalScope {
public:
    explicit RegionalScope(const RegionalSettings& settings) { SetRegional(settings); }
    ~RegionalScope() { SetRegional(RegionalSettings::czech()); }
};
