// The sample board: a small, complete set of board files for trying the doors
// and for tests. Six file areas and five conferences (two of each private, at
// various security levels), two networks, six users from the sysop at level
// 255 down to level 10 with saved areas and conferences, access entries that
// grant some users some private areas and conferences, and for each node a
// hand-off file naming that node's own caller: user 2 on the first node, user
// 3 on the second, and so on.
#ifndef TOOLS_SAMPLE_BOARD_H_
#define TOOLS_SAMPLE_BOARD_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace boardtools {

struct SampleArea {
  std::string name;
  int16_t level1, level2;
  int is_private;
};

struct SampleConference {
  std::string name;
  int16_t level1, level2;
  int is_private;
  std::vector<int16_t> networks;
};

struct SampleUser {
  std::string name;
  int16_t level;
  int16_t saved_area, saved_conference;
  std::vector<int16_t> private_areas;        // granted in USERS.SPF
  std::vector<int16_t> private_conferences;  // granted in USERS.SPM
};

struct SampleCaller {
  int32_t user_record;
  int16_t current_area, current_conference;
};

const std::vector<SampleArea>& SampleAreas();
const std::vector<SampleConference>& SampleConferences();
const std::vector<std::string>& SampleNetworks();
const std::vector<SampleUser>& SampleUsers();
// The first node's caller.
SampleCaller SampleDoorsTmp();
// The caller of node `node` (1 for the first): users 2 to 6 in turn.
SampleCaller SampleDoorsTmpOfNode(int node);

// True when any board file already exists below main_dir (MWORK), and when
// node_dir holds NWORK/DOORS.TMP.
bool MainBoardExists(const std::string& main_dir);
bool NodeExists(const std::string& node_dir);

// Makes the sample board's main node: MWORK below main_dir, creating
// directories as needed and replacing any board files there.
void MakeSampleMain(const std::string& main_dir, std::ostream& report);
// Makes node `node`'s NWORK/DOORS.TMP below node_dir, replacing one there.
void MakeSampleNode(const std::string& node_dir, int node, std::ostream& report);

}  // namespace boardtools

#endif  // TOOLS_SAMPLE_BOARD_H_
