// The toolkit's progress window as the progress pop-up of the layers below it.
#pragma once

// Installs it as the program's progress pop-up maker (start-up).
void InstallProgressPopupWindow();
