// gtest main of the library's tests: the library leaves its pauses out, as it does in
// every test program.
#include "lorq32.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    lorq32_bez_pauz(1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
