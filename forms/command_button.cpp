#include "command_button.h"

namespace forms {

void CommandButton::Command(WORD code) {
  // A click message sent straight to a disabled button must not act either.
  if (code == BN_CLICKED && Enabled() && click_) click_();
}

}  // namespace forms
