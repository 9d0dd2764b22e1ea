# The F10 pages of the market over HTTP, served by the HTTP server library (cpp-httplib).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(qel_quotehost PRIVATE f10pages.cpp f10server.cpp intervalpage.cpp)
target_link_libraries(qel_quotehost PRIVATE PkgConfig::CPPHTTPLIB)
