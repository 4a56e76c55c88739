/*
 * Checks that a message box reaches the installed handler with text, title and style intact, and
 * no longer reaches it once removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/Api.h"

namespace {

struct Shown {
  std::string text, title;
  std::uint32_t style;
};

void record(void* context, const char* text, std::uint32_t textLength, const char* title, std::uint32_t titleLength,
            std::uint32_t style) {
  static_cast<std::vector<Shown>*>(context)->push_back({{text, textLength}, {title, titleLength}, style});
}

TEST(MessageBox, GoesToTheInstalledHandler) {
  std::vector<Shown> shown;
  com::fvcom_set_message_box_handler(&record, &shown);
  // The explicit count carries the text past its NUL; a bare pointer would stop after 23
  // characters.
  const std::string text("10061: refused\nSCode: 1\0x", 26);
  com::fvcom_message_box(text.data(), static_cast<std::uint32_t>(text.size()), "Fehler", 6, com::MB_ICONERROR);
  // The handler's context points to a local vector, so it is removed before that vector dies.
  com::fvcom_set_message_box_handler(nullptr, nullptr);
  com::fvcom_message_box("unseen", 6, "Fehler", 6, com::MB_ICONERROR);  // to standard error
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, text);
  EXPECT_EQ(shown[0].title, "Fehler");
  EXPECT_EQ(shown[0].style, com::MB_ICONERROR);
}

}  // namespace
