# The user-rights verification of the user-communication module.
target_sources(qel_wire PRIVATE wireuser.cpp)
