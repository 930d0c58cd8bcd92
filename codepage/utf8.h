// Strict UTF-8: the form of the device's data files as people edit them. A decoder that takes only
// well-formed text (no overlong forms, surrogates or code points beyond Unicode), so that a file
// means one thing to every reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::utf8 {

// Appends `text` to `out` as UTF-16. False at the first malformed sequence, with `out` holding
// what came before it and `badAt` (when given) the byte offset of that sequence in `text`.
bool AppendUtf16(std::string_view text, std::u16string& out, size_t* badAt = nullptr);

}  // namespace orvane::utf8
