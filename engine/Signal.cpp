/*
 * Hands out listener numbers from 1, since 0 marks an invalid token.
 */
#include "engine/Signal.h"

namespace engine::detail {

namespace {
std::uint64_t gNextToken = 0;
}  // namespace

std::uint64_t NextEventToken() { return ++gNextToken; }

}  // namespace engine::detail
