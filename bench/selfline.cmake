# The user lines: 1,000 stored lines drawn through the line store against the same strokes drawn
# with QPainter; 100,000 records saved against writing the bytes to a temporary file and renaming;
# an .eld of 100,000 lines imported into a copy of 100,000 against reading and appending the bytes.
qel_bench(bench_selfline SOURCES ${CMAKE_CURRENT_LIST_DIR}/selfline_bench.cpp LIBS qel_drawing Qt6::Gui)
