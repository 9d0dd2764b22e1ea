// The K-line chart's part in the custom layout: its indicator keys handed over and read back.
#pragma once

// Installs the layout view's K-line hooks (called once at start-up).
void InstallKlineLayoutHooks();
