# The F10 pages of the market over HTTP.
target_sources(qel_quotehost PRIVATE f10pages.cpp f10server.cpp)
