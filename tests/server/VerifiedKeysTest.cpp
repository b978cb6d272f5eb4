/*
 * Checks that VerifiedKeys, given a login, a presented key and the stored hash, keeps accepting a
 * right key on repeat without that success excusing a wrong key, another login or a changed stored
 * hash. Hashes are made with credentials::HashSecret in each test, so no result rests on a fixed
 * stored value.
 */
#include "protocol/VerifiedKeys.h"

#include "protocol/Credentials.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(VerifiedKeys, AWrongKeyIsRefusedEvenRightAfterTheRightOne) {
    VerifiedKeys keys;
    const QString stored = credentials::HashSecret(u"demo-key");
    EXPECT_TRUE(keys.verify(u"demo"_s, u"demo-key", stored));
    EXPECT_TRUE(keys.verify(u"demo"_s, u"demo-key", stored));
    // Near misses, each tried right after two successes: one character changed, empty, a trailing
    // space, another case.
    for (const QStringView wrong : {u"demo-kez", u"", u"demo-key ", u"DEMO-KEY"})
        EXPECT_FALSE(keys.verify(u"demo"_s, wrong, stored)) << wrong.toString().toStdString();
    EXPECT_TRUE(keys.verify(u"demo"_s, u"demo-key", stored));
    // A key verified for one login opens nothing for another with a different hash.
    EXPECT_FALSE(keys.verify(u"kasa2"_s, u"demo-key", credentials::HashSecret(u"jiny")));
}

TEST(VerifiedKeys, AChangedStoredKeyMakesTheRememberedOneWorthless) {
    VerifiedKeys keys;
    const QString before = credentials::HashSecret(u"stary-klic");
    ASSERT_TRUE(keys.verify(u"demo"_s, u"stary-klic", before));

    const QString after = credentials::HashSecret(u"novy-klic");
    EXPECT_FALSE(keys.verify(u"demo"_s, u"stary-klic", after));
    EXPECT_TRUE(keys.verify(u"demo"_s, u"novy-klic", after));
    // The same key hashed anew (a fresh salt) still verifies.
    EXPECT_TRUE(keys.verify(u"demo"_s, u"novy-klic", credentials::HashSecret(u"novy-klic")));
    // A stored value that is no hash refuses even the key accepted just above.
    EXPECT_FALSE(keys.verify(u"demo"_s, u"novy-klic", u"not-a-hash"_s));
}
