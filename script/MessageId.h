#pragma once
#include <cstdint>

// Ids of the compiler's messages. The ids are fixed: the script panel and the
// live preview of the editor refer to them too.
namespace MessageId {
constexpr int32_t kNone = 0;
constexpr int32_t kUnknownError = 8704;
constexpr int32_t kInvalidPassport = 8705;
constexpr int32_t kErrorFormat = 8706;
constexpr int32_t kInvalidNumber = 8707;
constexpr int32_t kWrongSyntax = 8708;
constexpr int32_t kUnexpectedStatement = 8709;
constexpr int32_t kEndOfLoopMissed = 8710;
constexpr int32_t kBadParameter = 8711;
constexpr int32_t kMoreParameters = 8712;
}  // namespace MessageId
