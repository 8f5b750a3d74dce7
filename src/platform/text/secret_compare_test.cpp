/*
 * Checks that EqualSecrets holds only for identical bytes of identical length, two empty strings
 * included. It must fail for a changed letter case, an extra trailing byte on either side, and an
 * empty string against one byte.
 */
#include "platform/text/secret_compare.h"

#include <gtest/gtest.h>

namespace qorm::platform::text {
namespace {

TEST(EqualSecretsTest, EqualOnlyWhenEveryByteAndTheLengthMatch) {
  struct Case { const char* a; const char* b; bool equal; };
  for (const Case& c : {Case{"senha", "senha", true}, Case{"", "", true}, Case{"senha", "senhA", false},
                        Case{"senha", "senha1", false}, Case{"senha1", "senha", false}, Case{"", "x", false}}) {
    EXPECT_EQ(EqualSecrets(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace qorm::platform::text
