/*
 * Checks Digest's MD5, HMAC-SHA1 and base64 helpers against known vectors.
 */
#include "core/Digest.h"

#include <gtest/gtest.h>

// Vectors from RFC 1321 / RFC 2202.
TEST(Digest, KnownVectors) {
    EXPECT_EQ(Digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::hmacSha1("what do ya want for nothing?", "Jefe").toHex(),
              QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
    EXPECT_EQ(Digest::base64("ab"), "YWI=");
    bool ok = true;
    // Invalid base64 must clear the ok flag, even though it was set to true beforehand.
    Digest::fromBase64("!!!", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Digest::fromBase64("YWI=", &ok), QByteArray("ab"));
    EXPECT_TRUE(ok);
}
