# Bars beside the series services: the period grouping, the extended K-line page and the
# day-statistics cache.
target_sources(qel_quotehost PRIVATE barperiods.cpp serve_dskline.cpp serve_eday.cpp)
