// Faults that need a disk of our own: one that fills up part-way, and one
// that is read-only. Started in a mount namespace of its own (`unshare -rm`);
// skipped where mounting is refused.
#include "fault_cases.h"

namespace faults {

namespace {

using Arranged = std::optional<ArrangedConversion>;
constexpr Direction kToTape = Direction::kToTape;
constexpr Direction kToBinary = Direction::kToBinary;

std::function<Arranged(ConversionRig&)> FillsSmallDisk(Direction direction) {
  return [direction](ConversionRig& rig) -> Arranged {
    const auto disk = rig.SmallDisk();
    if (!disk) return std::nullopt;
    return ArrangedConversion{WriteInput(rig, direction),
                              *disk + ConversionRig::OutputName(direction),
                              ConversionRig::FullOutput(direction)};
  };
}

// What the buffered output holds goes out only when the conversion has
// failed on its own: the disk must still keep exactly what fitted, and the
// write failure, which the window met first, is the one shown.
std::function<Arranged(ConversionRig&)> FillsSmallDiskBeforeItsOwnFailure(Direction direction) {
  return [direction](ConversionRig& rig) -> Arranged {
    auto arranged = FillsSmallDisk(direction)(rig);
    if (!arranged) return std::nullopt;
    if (direction == Direction::kToTape) {
      rig.InputChannel(direction).Arm({.path = arranged->in, .extra_size = 50});
    } else {
      WriteInputWithBadLastRecord(rig, direction);
    }
    return arranged;
  };
}

std::function<Arranged(ConversionRig&)> OnReadOnlyDisk(Direction direction) {
  return [direction](ConversionRig& rig) -> Arranged {
    const std::string name = ConversionRig::OutputName(direction);
    const auto disk = rig.ReadOnlyDisk(name);
    if (!disk) return std::nullopt;
    return ArrangedConversion{WriteInput(rig, direction), *disk + name};
  };
}

const ConversionFault kConversionFaults[] = {
    {"ToTapeFillsTheDiskPartWay", kToTape, FillsSmallDisk(kToTape), "Error writing to file {out}", "", Left::kPrefix},
    {"ToBinaryFillsTheDiskPartWay", kToBinary, FillsSmallDisk(kToBinary), "Error writing to file {out}", "", Left::kPrefix},
    {"ToTapeFillsTheDiskBeforeAShortInput", kToTape, FillsSmallDiskBeforeItsOwnFailure(kToTape), "Error writing to file {out}", "", Left::kPrefix},
    {"ToBinaryFillsTheDiskBeforeABadRecord", kToBinary, FillsSmallDiskBeforeItsOwnFailure(kToBinary), "Error writing to file {out}", "", Left::kPrefix},
    {"ToTapeOnReadOnlyDisk", kToTape, OnReadOnlyDisk(kToTape), "Error opening file {out}", "", Left::kOldContent},
    {"ToBinaryOnReadOnlyDisk", kToBinary, OnReadOnlyDisk(kToBinary), "Error 30 opening file {out}", "", Left::kOldContent},
};

class DiskConversionFaults : public testing::TestWithParam<ConversionFault> {};

TEST_P(DiskConversionFaults, OneMessageFilesAsTheyMustBeAndTheNextConversionWorks) {
  RunConversionFault(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Matrix, DiskConversionFaults, testing::ValuesIn(kConversionFaults),
                         CaseName<ConversionFault>);

using Path = std::optional<std::string>;

const LogFault kLogFaults[] = {
    // 300 lines of some 60 characters are far more than the 8 KiB disk takes.
    {"FillsTheDiskPartWay",
     [](ConversionRig& rig) -> Path {
       const auto disk = rig.SmallDisk();
       if (!disk) return std::nullopt;
       rig.AddLogLines(300, "Input file is /a/rather/long/path/to/some/program/image.bin");
       return *disk + "log.txt";
     },
     "Stream write error.", Left::kPrefix},
    {"OnReadOnlyDisk",
     [](ConversionRig& rig) -> Path {
       const auto disk = rig.ReadOnlyDisk("log.txt");
       if (!disk) return std::nullopt;
       return *disk + "log.txt";
     },
     "Cannot create file \"{path}\". Read-only file system.", Left::kOldContent},
};

class DiskLogFaults : public testing::TestWithParam<LogFault> {};

TEST_P(DiskLogFaults, ErrorBoxLogUnchangedAndTheNextSaveWorks) { RunLogFault(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Matrix, DiskLogFaults, testing::ValuesIn(kLogFaults), CaseName<LogFault>);

}  // namespace

}  // namespace faults
