#pragma once

#include "core/TextCodec.h"

#include <string>
#include <string_view>

namespace imports {

// Whether a field holds markup: a tag (a '<' right before a letter, '/' or "!--", closed by a
// '>') or a character reference such as "&amp;" or "&#39;". Plain text with a lone '<' or '&'
// does not count.
bool looksLikeHtml(std::string_view field);

// The text of a field of simple HTML, in the field's own encoding: <br> and block tags (div, p,
// li, tr, headings, ...) become a space, character references are decoded (a no-break space to a
// plain space), every other tag and every comment is dropped. Markup is ASCII, which no byte of
// a Shift-JIS character can be mistaken for, so the other bytes pass unchanged; a reference to a
// character the encoding lacks stays as it is written.
std::string htmlToText(std::string_view field, core::TextEncoding encoding);

} // namespace imports
