# What the quotes services compute from the live market.
target_sources(qel_quotehost PRIVATE quotesdata.cpp)
