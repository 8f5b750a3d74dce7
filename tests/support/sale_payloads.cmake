# qorm_sale_payloads: the mobile app's gravaVenda payloads and parameters, built for the
# black-box tests and for the benchmarks. Included from both, so it builds when either does.
include_guard(GLOBAL)
add_library(qorm_sale_payloads STATIC ${CMAKE_SOURCE_DIR}/tests/support/sale_payloads.cpp)
target_include_directories(qorm_sale_payloads PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(qorm_sale_payloads PUBLIC qorm_restdw qorm_dataset)
