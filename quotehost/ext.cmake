# The extended mode: its markets and login.
target_sources(qel_quotehost PRIVATE extmarket.cpp extlogin.cpp extdemooptions.cpp extdemohk.cpp)
