# The market-data services and the live market.
target_sources(qel_quotehost PRIVATE
  hostservices.cpp
  serve_quotes.cpp
  serve_series.cpp
  serve_ext.cpp
  serve_probe.cpp
  serve_user.cpp)
