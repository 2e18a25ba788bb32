// Every form of every kernel of kernel_table.h, for the table to list and
// the kernel files to define; nothing else includes this.
#pragma once

#include "kernels/kernel_table.h"

namespace solver {

// Declares the implementations of each kernel, plain, AVX2 and AVX-512, so that the three constant
// tables in isa.cpp can refer to functions defined in separate kernel files. Callers reach a form
// through a table: kernels_for maps an instruction set to one, and kernels() keeps the table of
// the last set that supported_isas lists. The forms of one kernel share a parameter list and
// return type because they fill the same table slot. The tables are initialised by position, so
// the order of their entries matters, while the order of declarations here does not.
void edge_keys_plain(Point from, const Point* to, std::size_t count, std::uint32_t* keys);
// Each record is written at out[kept] before its key is tested, and kept advances only for a key
// in range, so out needs room for count records even when few are kept. One unsigned comparison
// tests both bounds: with first 3 and end 6 the width is 3, key 5 gives 2 and stays, key 6 gives 3
// and is dropped, and key 2 wraps to a huge value and is dropped. The kept records stay in input
// order, and the return value is their number.
std::size_t edge_records_plain(const std::uint32_t* keys, const std::int32_t* to, std::size_t count, std::uint32_t from,
                               KeyRange range, std::uint64_t* out);
std::size_t pocket_row_plain(const std::int32_t* places, const Point* to, const std::int32_t* numbers,
                             std::size_t count, std::int32_t place, Point* to_out, std::int32_t* numbers_out);
// The edge list is taken by non-const reference in all the sweeps, so a caller cannot rely on the
// signature to keep it unchanged.
std::int32_t sweep_lanes_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                               std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                      std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                      std::int32_t enough, std::span<std::int32_t> largest);
bool sweep_through_plain(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                         std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits);
// Fills two slots of kPlain, the narrow one and the byte one, so a change here affects both.
bool sweep_through_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                std::int32_t enough, const ThroughLog& limits);
// Has the same signature as sweep_lanes_byte_plain, so exchanging the two in a table would still
// compile. The table lists the uncapped form first, the reverse of the order here.
std::int32_t sweep_lanes_byte_capped_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                           std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                           std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_byte_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                    std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                    std::int32_t enough, std::span<std::int32_t> largest);
// The group sweeps take no corner, best or enough, so they cannot stand in a slot of the lane
// sweeps.
std::int32_t sweep_groups_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_narrow_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                       std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
// The tables have only a capped byte form for groups, where the lane sweeps have both a capped and
// an uncapped one.
std::int32_t sweep_groups_byte_capped_plain(std::vector<std::uint32_t>& edges, std::int32_t points,
                                            std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
#if defined(__x86_64__)
// From here on the forms exist only on x86-64, under the same condition as kAvx2 and kAvx512;
// elsewhere kernels_for returns kPlain for every set. Calling one of these directly skips the
// processor check made in supported_isas.
bool sweep_through_avx2(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                        std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits);
// Also listed twice, in the narrow and the byte slot of kAvx2.
bool sweep_through_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                               std::int32_t enough, const ThroughLog& limits);
bool sweep_through_avx512(std::vector<std::uint32_t>& edges, std::int32_t points, std::span<const std::int32_t> roots,
                          std::span<std::int32_t> through, std::int32_t enough, const ThroughLog& limits);
// Listed once, unlike its plain and AVX2 counterparts, since kAvx512 has a separate function for
// the byte slot.
bool sweep_through_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                 std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                                 std::int32_t enough, const ThroughLog& limits);
std::int32_t sweep_lanes_byte_capped_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                          std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                          std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_byte_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                   std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                   std::int32_t enough, std::span<std::int32_t> largest);
// No target point may equal from, because the key divides by |dx| + |dy|. From (0, 0), the point
// (1, 1) gives 1/2 scaled by 2^29, which is 268435456; the opposite point (-1, -1) gives the same
// fraction with bit 30 set, 1342177280.
void edge_keys_avx2(Point from, const Point* to, std::size_t count, std::uint32_t* keys);
// Needs only avx512f, but a table is chosen as a whole and kAvx512 also requires avx512bw. A
// processor with AVX2 and avx512f but no avx512bw therefore runs the AVX2 form.
void edge_keys_avx512(Point from, const Point* to, std::size_t count, std::uint32_t* keys);
std::size_t edge_records_avx2(const std::uint32_t* keys, const std::int32_t* to, std::size_t count, std::uint32_t from,
                              KeyRange range, std::uint64_t* out);
// Every block stores eight full records at out + kept, whatever number passed the test. This stays
// within count records because kept never exceeds j and j + 8 is at most count. With count 20,
// blocks start at 0 and 8 and the scalar loop finishes 16 to 19; if the first block keeps 3, the
// second store covers out[3] to out[10]. The key, the shifted end and from are joined by OR, so
// from must fit below kSweepEndBits and the shifted end below bit 32.
std::size_t edge_records_avx512(const std::uint32_t* keys, const std::int32_t* to, std::size_t count,
                                std::uint32_t from, KeyRange range, std::uint64_t* out);
std::size_t pocket_row_avx2(const std::int32_t* places, const Point* to, const std::int32_t* numbers, std::size_t count,
                            std::int32_t place, Point* to_out, std::int32_t* numbers_out);
std::size_t pocket_row_avx512(const std::int32_t* places, const Point* to, const std::int32_t* numbers,
                              std::size_t count, std::int32_t place, Point* to_out, std::int32_t* numbers_out);
std::int32_t sweep_lanes_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                              std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                              std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                     std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                     std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                std::int32_t enough, std::span<std::int32_t> largest);
// May rely on avx512bw as well as avx512f, because supported_isas offers the AVX-512 table only
// when both are present.
std::int32_t sweep_lanes_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                       std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                       std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_byte_capped_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                            std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                            std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_lanes_byte_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                     std::span<const std::int32_t> roots, std::int32_t corner, std::int32_t best,
                                     std::int32_t enough, std::span<std::int32_t> largest);
std::int32_t sweep_groups_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_narrow_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                      std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_byte_capped_avx2(std::vector<std::uint32_t>& edges, std::int32_t points,
                                           std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                 std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_narrow_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                        std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
std::int32_t sweep_groups_byte_capped_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                                             std::span<const std::int32_t> roots, std::span<std::int32_t> largest);
// The only byte form of the through sweep. A plain or AVX2 one would need its own declaration and
// would replace the narrow form now in that table's ninth entry.
bool sweep_through_byte_avx512(std::vector<std::uint32_t>& edges, std::int32_t points,
                               std::span<const std::int32_t> roots, std::span<std::int32_t> through,
                               std::int32_t enough, const ThroughLog& limits);
#endif

}  // namespace solver
