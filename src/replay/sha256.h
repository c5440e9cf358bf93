// SPDX-License-Identifier: MIT
// SHA-256 (FIPS 180-4), small and self-contained: the same code runs natively and in the
// browser build, where no crypto library is linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t Sha256Bytes = 32;

void Sha256(const uint8_t* data, size_t size, uint8_t digest[Sha256Bytes]);
// The digest as 64 lowercase hex digits.
std::string Sha256Hex(const uint8_t* data, size_t size);
