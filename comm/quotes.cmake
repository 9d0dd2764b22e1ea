# Snapshots, supplementary records, detail, main-force events, sorted pages and the ranking.
target_sources(qel_comm PRIVATE hqquoteans.cpp)
