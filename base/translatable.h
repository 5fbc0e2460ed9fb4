#pragma once

// Marks an English text for the catalogues: lupdate reads the context and the text, and the
// program keeps the text as written, a char16_t string. FEN_TR_N marks a text whose "%n"
// stands for a count. The lookup is platform/language/language.h; how to add a message is in
// translations/README.md.
#define FEN_TR(context, text) u"" text
#define FEN_TR_N(context, text) u"" text
