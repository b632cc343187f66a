#include "game/rules/field_save.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/number_text.h"
#include "files/property_file.h"

namespace FieldSave {
namespace {

const char kFieldKey[] = "field.field";
const char kCellBacksKey[] = "field.cellBacks";
const char kNewCellsKey[] = "field.newCells";
const char kScoreKey[] = "field.score";
const char kScoreOnLevelKey[] = "field.m_statScoreOnLevel";
const char kBallsExplodedKey[] = "field.m_statBallsExploded";
const char kTimeOnLevelKey[] = "field.m_statTimeOnLevel";
const char kTimeBonusKey[] = "field.m_statTimeBonus";
const char kChainsKey[] = "field.m_statChains";
const char kChainBonusKey[] = "field.m_statChainBonus";

// A token that is not a number reads as no ball, and as a state no cell has.
constexpr int kUnreadable = -1;

// "%d " per number: every token, the last included, ends with one space.
std::string numberText(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) {
        text += std::to_string(number);
        text += ' ';
    }
    return text;
}

// The tokens of a text in order, empty where a token is not a number. The
// writer separates them by single spaces; a hand-edited file may use any
// white space.
std::vector<std::optional<int>> readTokens(const std::string& text) {
    std::vector<std::optional<int>> tokens;
    size_t pos = 0;
    for (;;) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string::npos) break;
        const size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
        int number = 0;
        tokens.push_back(NumberText::readInt(text.substr(pos, end - pos), number) ? std::optional<int>(number)
                                                                                  : std::nullopt);
        pos = end;
    }
    return tokens;
}

std::vector<int> readNumbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::optional<int>& token : readTokens(text)) numbers.push_back(token.value_or(kUnreadable));
    return numbers;
}

// Groups of x, y and colour; reading stops at a group cut short or one that
// holds something other than numbers.
std::vector<FieldSnapshot::Preview> readPreviews(const std::string& text) {
    const std::vector<std::optional<int>> tokens = readTokens(text);
    std::vector<FieldSnapshot::Preview> previews;
    for (size_t i = 0; i + 3 <= tokens.size(); i += 3) {
        if (!tokens[i] || !tokens[i + 1] || !tokens[i + 2]) break;
        previews.push_back({*tokens[i], *tokens[i + 1], *tokens[i + 2]});
    }
    return previews;
}

}  // namespace

void writeSnapshot(const FieldSnapshot& saved, CPropertyFile& file) {
    std::vector<int> previewNumbers;
    for (const FieldSnapshot::Preview& preview : saved.previews) {
        previewNumbers.insert(previewNumbers.end(), {preview.x, preview.y, preview.color});
    }
    file.setString(kFieldKey, numberText(saved.ballColors));
    file.setString(kCellBacksKey, numberText(saved.cellStates));
    file.setString(kNewCellsKey, numberText(previewNumbers));
    file.setInt(kScoreKey, saved.score);
    file.setInt(kScoreOnLevelKey, saved.statScoreOnLevel);
    file.setInt(kBallsExplodedKey, saved.statBallsExploded);
    file.setInt(kTimeOnLevelKey, saved.statTimeOnLevel);
    file.setInt(kTimeBonusKey, saved.statTimeBonus);
    file.setInt(kChainsKey, saved.statChains);
    file.setInt(kChainBonusKey, saved.statChainBonus);
}

bool readSnapshot(const CPropertyFile& file, FieldSnapshot& saved) {
    const std::string field = file.getString(kFieldKey, "");
    const std::string cellBacks = file.getString(kCellBacksKey, "");
    if (field.empty() || cellBacks.empty()) return false;

    FieldSnapshot read;
    read.ballColors = readNumbers(field);
    read.cellStates = readNumbers(cellBacks);
    read.previews = readPreviews(file.getString(kNewCellsKey, ""));
    read.score = file.getInt(kScoreKey, 0);
    read.statScoreOnLevel = file.getInt(kScoreOnLevelKey, 0);
    read.statBallsExploded = file.getInt(kBallsExplodedKey, 0);
    read.statTimeOnLevel = file.getInt(kTimeOnLevelKey, 0);
    read.statChains = file.getInt(kChainsKey, 0);
    // The bonuses of the level's end are not carried over.
    read.statTimeBonus = 0;
    read.statChainBonus = 0;
    saved = read;
    return true;
}

const std::vector<std::string>& keys() {
    static const std::vector<std::string> all = {
        kFieldKey,        kCellBacksKey,     kNewCellsKey,    kScoreKey,  kScoreOnLevelKey,
        kBallsExplodedKey, kTimeOnLevelKey,  kTimeBonusKey,   kChainsKey, kChainBonusKey};
    return all;
}

bool holdsNumberText(const std::string& key) {
    return key == kFieldKey || key == kCellBacksKey || key == kNewCellsKey;
}

void save(const CField& field, CPropertyFile& file) { writeSnapshot(field.snapshot(), file); }

bool restore(CField& field, const CPropertyFile& file) {
    FieldSnapshot saved;
    return readSnapshot(file, saved) && field.restore(saved);
}

}  // namespace FieldSave
