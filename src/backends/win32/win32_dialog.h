#pragma once
// The modal dialogs of the Windows backend: DialogBoxParamA over the dialog resource that the
// build writes from the same template, with the template's procedure behind it.

#include <windows.h>

#include "platform/dialog.h"

namespace slideshow::win32 {

int runDialog(HINSTANCE instance, HWND owner, const DialogTemplate& dialog,
              DialogProcedure& procedure);

}  // namespace slideshow::win32
