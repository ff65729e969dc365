/*
 * Checks the Digests functions against values computed elsewhere: tables of published digests and
 * HMACs, and a fixture file of HMAC-SHA3 results. The tables go through Digest() or Hmac() and
 * then Hex(), so a fault in the hex step would show up there too. Once the one-shot functions are
 * pinned down this way, they serve as the reference for the incremental Hasher, which must give
 * the same bytes however its input is cut. The remaining tests settle the edge cases of an empty
 * key and of hex output.
 */
#include "tools/security/Digests.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using Digests::Algorithm;

// One message with its expected digest. The hex must be in lower case, since the test formats its
// own result that way and compares the texts exactly.
struct DigestCase {
  Algorithm algorithm;
  QByteArray data;
  const char* hex;
};

// RFC 1321, FIPS 180-4 and FIPS 202 examples.
TEST(DigestsTest, PublishedDigests) {
  // Each algorithm gets the empty message, "abc" and a message of 56 bytes. The last is chosen for
  // its length: with 64-byte blocks, as in MD5, SHA-1 and SHA-256, the padding byte and the 8-byte
  // length make 56 + 1 + 8 = 65, one too many, so the padding spills into a second block. The MD5
  // rows at the end add a message of 80 bytes, longer than a block by itself.
  const DigestCase cases[] = {
      {Algorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {Algorithm::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {Algorithm::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Algorithm::Sha512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a8"
       "1a538327af927da3e"},
      {Algorithm::Sha3_256, "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
      {Algorithm::Sha3_512, "",
       "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e"
       "301758586281dcd26"},
      {Algorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {Algorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Algorithm::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Algorithm::Sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80"
       "e2a9ac94fa54ca49f"},
      {Algorithm::Sha3_256, "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
      {Algorithm::Sha3_512, "abc",
       "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5a"
       "56592f8274eec53f0"},
      {Algorithm::Md5, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a"},
      {Algorithm::Sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {Algorithm::Sha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {Algorithm::Sha512, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70"
       "354ec631238ca3445"},
      {Algorithm::Sha3_256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376"},
      {Algorithm::Sha3_512, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "04a371e84ecfb5b8b77cb48610fca8182dd457ce6f326a0fd3d7ec2f1e91636dee691fbe0c985302ba1b0d8dc78c086346b533b49c030d9"
       "9a27daf1139d6e75e"},
      {Algorithm::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {Algorithm::Md5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {Algorithm::Md5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {Algorithm::Md5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const DigestCase& c : cases) {
    EXPECT_EQ(Digests::Hex(Digests::Digest(c.algorithm, c.data), false), QLatin1String(c.hex)) << c.data.constData();
  }
}

// One key and message with the expected HMAC, again in lower-case hex. Key and data are both byte
// arrays, so swapping them in a row compiles and only shows as a failed comparison.
struct HmacCase {
  Algorithm algorithm;
  QByteArray key;
  QByteArray data;
  const char* hex;
};

// RFC 2202 (MD5, SHA-1) and RFC 4231 (SHA-256, SHA-512), whose keys are
// mostly bytes that are not UTF-8 text.
TEST(DigestsTest, PublishedHmacs) {
  // QByteArray takes exactly as many bytes as the given length, so a text and its number must
  // change together; a larger number would read past the literal. Key sizes matter as well. HMAC
  // first hashes a key longer than the block: 80 bytes exceed the 64 of MD5 and SHA-1, but SHA-512
  // has blocks of 128, hence the 131-byte keys in its rows. The truncation rows are compared at
  // full length.
  const HmacCase cases[] = {
      {Algorithm::Md5, QByteArray(16, '\x0B'), QByteArray("Hi There", 8), "9294727a3638bb1c13f48ef8158bfc9d"},
      {Algorithm::Sha1, QByteArray(20, '\x0B'), QByteArray("Hi There", 8), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {Algorithm::Md5, QByteArray("Jefe", 4), QByteArray("what do ya want for nothing?", 28),
       "750c783e6ab0b503eaa86e310a5db738"},
      {Algorithm::Sha1, QByteArray("Jefe", 4), QByteArray("what do ya want for nothing?", 28),
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {Algorithm::Md5, QByteArray(16, '\xAA'), QByteArray(50, '\xDD'), "56be34521d144c88dbb8c733f0e8b3f6"},
      {Algorithm::Sha1, QByteArray(20, '\xAA'), QByteArray(50, '\xDD'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {Algorithm::Md5,
       QByteArray(
           "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19", 25),
       QByteArray(50, '\xCD'), "697eaf0aca3a3aea3a75164746ffaa79"},
      {Algorithm::Sha1,
       QByteArray(
           "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19", 25),
       QByteArray(50, '\xCD'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {Algorithm::Md5, QByteArray(16, '\x0C'), QByteArray("Test With Truncation", 20),
       "56461ef2342edc00f9bab995690efd4c"},
      {Algorithm::Sha1, QByteArray(20, '\x0C'), QByteArray("Test With Truncation", 20),
       "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {Algorithm::Md5, QByteArray(80, '\xAA'), QByteArray("Test Using Larger Than Block-Size Key - Hash Key First", 54),
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {Algorithm::Sha1, QByteArray(80, '\xAA'),
       QByteArray("Test Using Larger Than Block-Size Key - Hash Key First", 54),
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {Algorithm::Md5, QByteArray(80, '\xAA'),
       QByteArray("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", 73),
       "6f630fad67cda0ee1fb1f562db3aa53e"},
      {Algorithm::Sha1, QByteArray(80, '\xAA'),
       QByteArray("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", 73),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
      {Algorithm::Sha256, QByteArray(20, '\x0B'), QByteArray("Hi There", 8),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Algorithm::Sha512, QByteArray(20, '\x0B'), QByteArray("Hi There", 8),
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f17"
       "02e696c203a126854"},
      {Algorithm::Sha256, QByteArray("Jefe", 4), QByteArray("what do ya want for nothing?", 28),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Algorithm::Sha512, QByteArray("Jefe", 4), QByteArray("what do ya want for nothing?", 28),
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4"
       "b636e070a38bce737"},
      {Algorithm::Sha256, QByteArray(20, '\xAA'), QByteArray(50, '\xDD'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Algorithm::Sha512, QByteArray(20, '\xAA'), QByteArray(50, '\xDD'),
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a337bee8942"
       "674278859e13292fb"},
      {Algorithm::Sha256,
       QByteArray(
           "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19", 25),
       QByteArray(50, '\xCD'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Algorithm::Sha512,
       QByteArray(
           "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19", 25),
       QByteArray(50, '\xCD'),
       "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f19741120c4f2"
       "de2adebeb10a298dd"},
      {Algorithm::Sha256, QByteArray(131, '\xAA'),
       QByteArray("Test Using Larger Than Block-Size Key - Hash Key First", 54),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Algorithm::Sha512, QByteArray(131, '\xAA'),
       QByteArray("Test Using Larger Than Block-Size Key - Hash Key First", 54),
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0ae"
       "c8b915a985d786598"},
      {Algorithm::Sha256, QByteArray(131, '\xAA'),
       QByteArray("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
                  "to be hashed before being used by the HMAC algorithm.",
                  152),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {Algorithm::Sha512, QByteArray(131, '\xAA'),
       QByteArray("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
                  "to be hashed before being used by the HMAC algorithm.",
                  152),
       "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134676fb6de0446"
       "065c97440fa8c6a58"},
  };
  for (const HmacCase& c : cases) {
    // The key is printed as hex because many of the keys are not readable text.
    EXPECT_EQ(Digests::Hex(Digests::Hmac(c.algorithm, c.key, c.data), false), QLatin1String(c.hex))
        << c.key.toHex().constData() << " / " << c.data.constData();
  }
}

// HMAC-SHA3 as the openssl command line computes it (fixture and its
// generator in tests/data/security).
TEST(DigestsTest, HmacSha3MatchesOpenssl) {
  // MOSSGLINT_TEST_DATA has to be a string literal, as it is joined to the rest of the path at
  // compile time.
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/security/hmac-sha3.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  int rows = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The newline that ends the file leaves an empty last piece after the split, which is skipped
    // here along with the comment lines.
    if (line.isEmpty() || line.startsWith('#')) continue;
    // The four fields are algorithm, key, data and expected HMAC, the last three in hex. split()
    // keeps empty pieces, so a row with an empty key or empty data, seen as two spaces in a row,
    // still has four.
    const QList<QByteArray> f = line.split(' ');
    ASSERT_EQ(f.size(), 4);
    // Any name other than SHA3-256 counts as SHA3-512, so rows for a further algorithm would need
    // a case of their own here.
    const Algorithm algorithm = f[0] == "SHA3-256" ? Algorithm::Sha3_256 : Algorithm::Sha3_512;
    EXPECT_EQ(Digests::Hmac(algorithm, QByteArray::fromHex(f[1]), QByteArray::fromHex(f[2])).toHex(), f[3])
        << line.constData();
    ++rows;
  }
  // Without the count, a fixture holding nothing but comments would pass. It must be raised when
  // rows are added.
  EXPECT_EQ(rows, 10);
}

TEST(DigestsTest, AnEmptyKeyIsAKey) {
  // HMAC-SHA256 with a key of no bytes, not the plain digest.
  EXPECT_EQ(Digests::Hex(Digests::Hmac(Algorithm::Sha256, QByteArray(), QByteArray()), false),
            QLatin1String("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"));
  // HMAC fills an empty key up to a whole block with zeros and still runs its inner and outer
  // hash, so the result differs from the plain digest of the same data.
  EXPECT_NE(Digests::Hmac(Algorithm::Md5, QByteArray(), "x"), Digests::Digest(Algorithm::Md5, "x"));
}

TEST(DigestsTest, FeedingInPiecesGivesTheSameResult) {
  // This makes 43,000 bytes, fed below as 55 pieces of 777 and a last one of 265, which mid() cuts
  // short by itself. As 777 is odd, none of the cuts falls on a 64-byte boundary, so hashers with
  // blocks of that size must carry a partial block from one Update() to the next.
  const QByteArray data = QByteArray("The quick brown fox jumps over the lazy dog").repeated(1000);
  for (Algorithm algorithm : Digests::kAll) {
    // Both hashers live at once and are fed in turn, so state shared between them would spoil the
    // results. The one built with a key must match Hmac(), the other Digest().
    Digests::Hasher plain(algorithm);
    Digests::Hasher keyed(algorithm, "key");
    for (qsizetype at = 0; at < data.size(); at += 777) {
      plain.Update(data.mid(at, 777));
      keyed.Update(data.mid(at, 777));
    }
    EXPECT_EQ(plain.Final(), Digests::Digest(algorithm, data));
    EXPECT_EQ(keyed.Final(), Digests::Hmac(algorithm, "key", data));
  }
}

TEST(DigestsTest, HexInEitherCase) {
  // The first byte is zero, so without the length the array would be empty. It must also keep both
  // its digits, "00", and upper case may change only the letters.
  EXPECT_EQ(Digests::Hex(QByteArray("\x00\xAB\x7F", 3), false), QLatin1String("00ab7f"));
  EXPECT_EQ(Digests::Hex(QByteArray("\x00\xAB\x7F", 3), true), QLatin1String("00AB7F"));
  // A null and an empty QString compare equal, so this asks only for a result without characters.
  EXPECT_EQ(Digests::Hex(QByteArray(), true), QString());
}

}  // namespace
