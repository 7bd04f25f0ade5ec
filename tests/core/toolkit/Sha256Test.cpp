/*
 * Compares SHA-256 digests with known hex strings along three paths: a whole text through
 * Sha256Hex, the same bytes added piecemeal to a Sha256 object, and a file through FileSha256. The
 * first two share one table of cases, so bytes lost between two Add calls show up in the second
 * check. The file test needs a writable temporary folder.
 */
#include "core/toolkit/Sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tessaly {
namespace {

// The FIPS 180-4 examples and the usual long vectors, fed whole and in uneven pieces.
TEST(Sha256, GivesTheKnownDigests) {
  const struct {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
       "mnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // 55, 56 and 64 bytes: the padding's edges.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
    Sha256 pieces;
    // The step runs 1, 4, 13, 40, 24, 73 and stays between 1 and 97, so the loop ends and pieces
    // are both shorter and longer than the 64-byte block. Empty input skips the loop and asks for
    // a digest without any Add.
    for (std::size_t at = 0, step = 1; at < c.bytes.size(); at += step, step = step * 3 % 97 + 1)
      pieces.Add(std::string_view(c.bytes).substr(at, step));
    EXPECT_EQ(pieces.Hex(), c.digest) << c.bytes.size() << " bytes in pieces";
  }
}

TEST(Sha256, DigestsAFileOrTellsItCannot) {
  const auto path =
      std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_sha256_test.txt");
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // FileSha256 opens the path.
  std::ofstream(path, std::ios::binary) << "abc";
  EXPECT_EQ(FileSha256(path), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::filesystem::remove(path);
  // Failure gives an empty string, which cannot be mistaken for a digest: even empty input has 64
  // digits.
  EXPECT_EQ(FileSha256(path), "");
  EXPECT_EQ(FileSha256(std::filesystem::temp_directory_path()), "");
}

} // namespace
} // namespace tessaly
