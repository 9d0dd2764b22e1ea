# The live market: the trading day's simulation, its building blocks and the vipdoc history.
target_sources(qel_quotehost PRIVATE
  livemarket.cpp
  livesim.cpp
  livefiles.cpp
  demohistory.cpp)
