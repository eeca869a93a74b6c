// The test binaries' main. Writes to a printer command or a filter that has
// already ended must fail with EPIPE, as they do in QUARLO, whose terminal
// host ignores SIGPIPE; without this a test of a command that refuses early
// ends by the signal.
#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
