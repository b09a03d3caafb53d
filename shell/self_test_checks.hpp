#pragma once

#include "shell/self_test.hpp"

namespace shell {

// The document through its content in memory and back; it must read back equal.
CheckOutcome check_save_and_open(const SelfTestDocument& document);

// The document composed with the installed fonts and exported as PDF for home printers: its fonts
// embedded, every placed character in its text and every picture on its pages; and exported for screens,
// every link of the document an annotation leading where it does.
CheckOutcome check_pdf(const SelfTestDocument& document);

// The document written as IDML and read back: the same pages and story texts.
CheckOutcome check_idml_round_trip(const SelfTestDocument& document);

// The document written as an e-book and read back: what a reader finds is what the document holds.
CheckOutcome check_epub(const SelfTestDocument& document);

}  // namespace shell
