#pragma once

#include "TestSupport.h"
#include "core/Clock.h"
#include "data/JsonValue.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"
#include "records/RecordHooks.h"

#include <gtest/gtest.h>

// Parses test JSON; a fixture that does not parse fails the test.
inline JsonValue Json(const QString& text) {
    QString error;
    auto value = JsonValue::parse(text, &error);
    if (!value)
        ADD_FAILURE() << "bad fixture JSON: " << error.toStdString();
    return value.value_or(JsonValue());
}

// True when some line of today's operation log ends with the text.
inline bool LogHasLine(const QString& text) {
    for (const QString& line : ReadLogLines())
        if (line.endsWith(text))
            return true;
    return false;
}

// Every record test runs in its own folder (the error paths write logs), at a fixed
// time, with no screen hooks and both catalogue caches empty and without fetchers.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(12, 0, 0));
        ResetGlobals();
    }
    void TearDown() override {
        ResetGlobals();
        Clock::Reset();
    }

    static void ResetGlobals() {
        RecordHooks::SetLogedUserRefresh({});
        RecordHooks::SetCategoriesRefresh({});
        RecordHooks::SetProductsRefresh({});
        const std::initializer_list<TCatalogueCache*> caches = {&GetCategoriesCache(),
                                                                &GetProductsCache()};
        for (TCatalogueCache* cache : caches) {
            cache->Clear();
            cache->Expired = false;
        }
        GetCategoriesCache().SetFetcher({});
        GetProductsCache().SetFetcher({});
    }

    ScopedWorkDir fDir;
};
