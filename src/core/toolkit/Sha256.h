#pragma once
// SHA-256 (FIPS 180-4) of bytes and of files: the machine-readable results name each input
// file by its digest, so a result can be matched to the exact data it came from.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaly {

// Feeds bytes in any pieces; Hex() ends the digest (call it once).
class Sha256 {
public:
  Sha256();
  void Add(std::string_view bytes);
  // The 64 lower-case hexadecimal digits.
  std::string Hex();

private:
  void Block(const unsigned char* block);
  std::uint32_t state_[8];
  unsigned char buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0; // bytes added
};

std::string Sha256Hex(std::string_view bytes);

// The digest of a regular file's bytes, read in pieces; an empty text when it cannot be read.
std::string FileSha256(const std::filesystem::path& path);

} // namespace tessaly
