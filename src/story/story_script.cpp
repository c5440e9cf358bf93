#include "story/story_script.h"

#include "records/records.h"
#include "story/story_lines.h"

const StoryMatch storyMatches[5] = {
    // turn, hand-off, dice, die, factor, base, resume, placement if lost
    {59, 62, 2, 4, 3, 41, 52, StoryLostRound1},       {80, 83, 2, 3, 4, 81, 74, StoryLostRound2},
    {103, 109, 2, 3, 5, 60, 93, StoryLostSemiFinal},  {131, 135, 2, 3, 5, 63, 121, StoryLostFinal},
    {152, 155, 1, 4, 5, 92, 141, StoryLostLastMatch},
};

namespace {

constexpr ScenePicture P(int balloon, int assistant, int professor, int guest = 0, int pose = 0) {
    return {balloon, assistant, professor, guest, pose};
}
constexpr ScenePicture Bare = {0, -1, -1, 0, 0};

constexpr ScriptStep Row(int step, int variant, StepKind kind, ScenePicture picture,
                         int lines = 0) {
    return {step, variant, kind, picture, lines, 0, Bare, nullptr, nullptr, -1, false};
}
constexpr ScriptStep Page(int step, ScenePicture picture, int lines) {
    return Row(step, AnyResult, StepDialogue, picture, lines);
}
constexpr ScriptStep ScorePage(int step, ScenePicture picture, int lines, int scoreLine) {
    return {step, AnyResult, StepDialogue, picture, lines, scoreLine,
            Bare, nullptr,   nullptr,      -1,      false};
}
constexpr ScriptStep Result(int step, int variant, ScenePicture picture, int lines) {
    return Row(step, variant, StepResult, picture, lines);
}
constexpr ScriptStep Scene(int step, ScenePicture out, ScenePicture in, const char* background,
                           const char* music = nullptr) {
    return {step, AnyResult, StepSceneChange, out, 0, 0, in, background, music, -1, false};
}
constexpr ScriptStep Match(int step, StepKind kind, ScenePicture picture, int match) {
    return {step, AnyResult, kind, picture, 0, 0, Bare, nullptr, nullptr, match, false};
}
constexpr ScriptStep Defeat(int step, ScenePicture picture) {
    return Row(step, Lost, StepDefeat, picture, 2);
}
constexpr ScriptStep LoseExit(int step) {
    return {step, Lost, StepLoseExit, Bare, 0, 0, Bare, nullptr, nullptr, -1, true};
}

} // namespace

const ScriptStep storyScript[] = {
    // Arrival in the old town.
    Row(2, AnyResult, StepExclamation, P(0, 0, 0), 1),
    Page(3, P(3, 1, 0), 1),
    Page(4, P(2, 1, 1), 3),
    Scene(5, P(0, 1, 1), P(0, 0, 0), "media\\story-02.jpg"),
    // Before the residence.
    Page(6, P(3, 0, 0), 2),
    Page(7, P(2, 0, 4), 2),
    Page(8, P(3, 5, 4), 2),
    Scene(9, P(0, 5, 4), P(0, 0, 0), "media\\story-03.jpg"),
    // Inside: another participant.
    Page(10, P(3, 0, 0), 2),
    Page(11, P(3, 0, 1), 2),
    Page(12, P(-2, 0, 0, 1, 1), 3),
    Page(13, P(2, 0, 1, 1, 0), 3),
    Page(14, P(3, 1, 0, 1, 0), 2),
    Page(15, P(-2, 5, 0, 1, 1), 3),
    Page(16, P(-2, 2, 0, 1, 0), 2),
    Page(17, P(3, 5, 0), 2),
    Page(18, P(2, 2, 1), 2),
    Scene(19, P(0, 2, 1), P(0, 0, 0), "media\\story-04.jpg"),
    // The gathering and the count's welcome.
    Page(20, P(3, 0, 0), 2),
    Page(21, P(-2, 0, 0, 5, 0), 3),
    Page(22, P(2, 2, 1, 5, 1), 3),
    Page(23, P(-2, 2, 0, 5, 0), 3),
    Page(24, P(3, 2, 0), 3),
    Page(25, P(2, 2, 1), 3),
    Page(26, P(-2, -1, -1, 5, 0), 3),
    Page(27, P(-2, -1, -1, 5, 1), 3),
    Page(28, P(-2, -1, -1, 5, 0), 3),
    Page(29, P(-2, -1, -1, 5, 1), 3),
    Page(30, P(-2, -1, -1, 5, 0), 2),
    Page(31, P(3, 5, 0), 2),
    Page(32, P(2, 0, 1), 3),
    Scene(33, P(0, 0, 0), P(0, 0, 0), "media\\story-05.jpg"),
    // The corridor and the hidden staircase.
    Page(34, P(3, 2, 0), 2),
    Page(35, P(2, 2, 1), 2),
    Scene(36, P(0, 2, 1), P(0, 2, 0), "media\\story-06.jpg", "media\\tamco05.mid"),
    // The underground hall.
    Page(37, P(3, 2, 0), 2),
    Page(38, P(2, 2, 1), 2),
    Scene(39, P(0, 2, 1), P(0, 2, 0), "media\\story-07.jpg"),
    // The ancient device.
    Page(40, P(3, 2, 0), 1),
    Page(41, P(2, 2, 6), 3),
    Page(42, P(3, 5, 0), 3),
    Page(43, P(2, 2, 6), 3),
    Page(44, P(3, 1, 0), 3),
    Page(45, P(2, 1, 1), 2),
    Scene(46, P(0, 1, 1), P(0, -1, -1), "media\\story-08.jpg"),
    // The stage and the rules.
    Page(47, P(-2, -1, -1, 5, 0), 3),
    Page(48, P(-2, -1, -1, 5, 0), 3),
    Page(49, P(-2, -1, -1, 5, 0), 2),
    Page(50, P(3, 1, 0), 2),
    Page(51, P(2, 3, 3), 1),
    // Round 1.
    Page(52, P(3, 0, 3), 2),
    Page(53, P(-2, 0, 0, 2, 1), 3),
    Page(54, P(-2, 5, 0, 2, 1), 3),
    Page(55, P(2, 5, 1, 2, 0), 1),
    Page(56, P(-2, 5, 4, 2, 1), 3),
    Page(57, P(3, 5, 4), 2),
    Page(58, P(2, 2, 1), 3),
    Match(59, StepOpponentTurn, P(-2, 2, 1), 0),
    ScorePage(60, P(-2, 2, 0, 2, 1), 2, 1),
    Page(61, P(2, 2, 6, 2, 0), 2),
    Match(62, StepHandOff, P(0, 2, 6, 2, 0), 0),
    Result(63, Lost, P(-2, 4, 5, 2, 1), 2),
    Result(63, Won, P(-2, 0, 0, 2, 2), 2),
    Result(63, WonWidely, P(-2, 0, 0, 2, 2), 2),
    Result(64, Lost, P(3, 4, 5, 2, 0), 1),
    Result(64, Won, P(2, 0, 1, 2, 2), 2),
    Result(64, WonWidely, P(2, 0, 1, 2, 2), 3),
    Result(65, Lost, P(2, 4, 5, 2, 0), 1),
    Result(65, WonAny, P(-2, 0, 0, 2, 0), 2),
    Defeat(66, P(0, 4, 5, 2, 0)),
    Result(66, WonAny, P(3, 1, 0), 2),
    LoseExit(67),
    Result(67, WonAny, P(2, 0, 1), 2),
    // Round 2 is announced: the wipe-out bonus doubles.
    Page(68, P(-2, -1, -1, 5, 0), 3),
    Page(69, P(-2, -1, -1, 5, 1), 3),
    Page(70, P(-2, -1, -1, 5, 0), 3),
    Page(71, P(2, 2, 1), 2),
    Page(72, P(3, 2, 0), 2),
    Page(73, P(2, 0, 1), 3),
    // Round 2.
    Page(74, P(3, 1, 0), 2),
    Page(75, P(-2, 0, 0, 3, 1), 3),
    Page(76, P(2, 0, 1, 3, 0), 2),
    Page(77, P(-2, 2, 0, 3, 1), 2),
    Page(78, P(3, 2, 0), 3),
    Page(79, P(3, 0, 6), 3),
    Match(80, StepOpponentTurn, P(0, 2, 1), 1),
    ScorePage(81, P(-2, 0, 0, 3, 0), 2, 2),
    Page(82, P(2, 2, 1, 3, 0), 2),
    Match(83, StepHandOff, P(0, 2, 1, 3, 0), 1),
    Result(84, Lost, P(-2, 4, 5, 3, 1), 2),
    Result(84, Won, P(-2, 0, 0, 3, 2), 2),
    Result(84, WonWidely, P(-2, 0, 0, 3, 2), 2),
    Result(85, Lost, P(2, 4, 5, 3, 0), 2),
    Result(85, Won, P(2, 0, 1, 3, 2), 2),
    Result(85, WonWidely, P(2, 0, 1, 3, 2), 3),
    Defeat(86, P(0, 4, 5, 3, 0)),
    Result(86, Won, P(-2, 0, 0, 3, 0), 3),
    Result(86, WonWidely, P(-2, 0, 0, 3, 0), 3),
    LoseExit(87),
    Result(87, WonAny, P(3, 2, 0), 3),
    Page(88, P(2, 1, 1), 2),
    // The semifinal is announced: R and F at their minimum.
    Page(89, P(-2, -1, -1, 5, 0), 3),
    Page(90, P(-2, -1, -1, 5, 1), 2),
    Page(91, P(-2, -1, -1, 5, 0), 3),
    Page(92, P(-2, -1, -1, 5, 0), 3),
    // Semifinal.
    Page(93, P(3, 2, 0), 2),
    Page(94, P(-2, 2, 0, 1, 1), 3),
    Page(95, P(2, 2, 1, 1, 0), 3),
    Page(96, P(-2, 2, 0, 1, 1), 3),
    Page(97, P(2, 2, 1, 1, 0), 3),
    Page(98, P(2, -12, -11, 1, 0), 1),
    Page(99, P(-2, -12, -10, 1, 2), 2),
    Page(100, P(3, -12, -10), 2),
    Page(101, P(2, -12, -11), 3),
    Page(102, P(2, -12, -11), 3),
    Match(103, StepOpponentTurn, P(0, -12, -11), 2),
    Page(104, P(-2, -12, -10, 1, 1), 1),
    ScorePage(105, P(3, 5, 0, 1, 0), 2, 1),
    Page(106, P(2, 2, 1, 1, 0), 2),
    Page(107, P(-2, -1, -1, 1, 2), 2),
    Page(108, P(-2, -1, -1, 1, 2), 3),
    Match(109, StepHandOff, P(0, -1, -1, 1, 2), 2),
    Result(110, Lost, P(-2, 4, 5, 1, 2), 2),
    Result(110, Won, P(2, 0, 1, 1, 2), 1),
    Result(110, WonWidely, P(-2, 0, 0, 1, 3), 2),
    Result(111, Lost, P(3, 4, 5, 1, 2), 2),
    Result(111, Won, P(-2, 0, 0, 1, 3), 3),
    Result(111, WonWidely, P(-2, 0, 0, 1, 3), 2),
    Defeat(112, P(0, 4, 5, 1, 2)),
    Result(112, WonAny, P(2, 2, 1, 1, 3), 3),
    LoseExit(113),
    Result(113, WonAny, P(-2, 2, 0, 1, 3), 2),
    Page(114, P(-2, 2, 0, 1, 3), 1),
    Page(115, P(3, 5, 0), 3),
    Page(116, P(2, 0, 1), 3),
    // The final is announced: green bacteria only.
    Page(117, P(-2, -1, -1, 5, 0), 3),
    Page(118, P(-2, -1, -1, 5, 1), 3),
    Page(119, P(-2, -1, -1, 5, 0), 3),
    Row(120, AnyResult, StepPassThrough, P(0, -1, -1)),
    // Final.
    Page(121, P(-2, 0, 0, 4, 1), 2),
    Page(122, P(2, 5, 3, 4, 0), 3),
    Page(123, P(3, 2, 3, 4, 0), 3),
    Page(124, P(-2, 2, 0, 4, 1), 3),
    Page(125, P(2, 2, 6, 4, 0), 3),
    Page(126, P(2, -12, -11, 4, 0), 1),
    Page(127, P(-2, -12, -10, 4, 1), 2),
    Page(128, P(3, -15, -10), 2),
    Page(129, P(2, -12, -11), 3),
    Page(130, P(2, -12, -11), 3),
    Match(131, StepOpponentTurn, P(0, -10, -10), 3),
    Page(132, P(-2, -10, -10, 4, 1), 1),
    ScorePage(133, P(-2, 0, 0, 4, 1), 2, 2),
    Page(134, P(2, 0, 1, 4, 0), 2),
    Match(135, StepHandOff, P(0, -1, -1, 4, 0), 3),
    Result(136, Lost, P(-2, 4, 5, 4, 1), 1),
    Result(136, Won, P(2, 0, 1, 4, 2), 1),
    Result(136, WonWidely, P(-2, 0, 0, 4, 2), 2),
    Result(137, Lost, P(2, 4, 5, 4, 0), 1),
    Result(137, Won, P(-2, 0, 0, 4, 2), 3),
    Result(137, WonWidely, P(2, 0, 1, 4, 2), 2),
    Result(138, Lost, P(3, 4, 5, 4, 0), 1),
    Result(138, Won, P(-2, 0, 0, 4, 0), 3),
    Result(138, WonWidely, P(-2, 0, 0, 4, 0), 3),
    Defeat(139, P(0, 4, 5, 4, 1)),
    Result(139, WonAny, P(2, 0, 1, 4, 0), 2),
    LoseExit(140),
    Result(140, WonAny, P(-2, 0, 0, 4, 1), 2),
    // The host steps forward: the last match.
    Page(141, P(3, 3, 3), 1),
    {142, AnyResult, StepMusicCue, P(0, 3, 3), 0, 0, Bare, nullptr, "media\\tamco02.mid", -1,
     false},
    Page(143, P(-2, 3, 3, 5, 1), 1),
    Page(144, P(3, 2, 0, 5, 0), 1),
    Page(145, P(-2, 2, 6, 5, 0), 2),
    Page(146, P(3, 5, 6, 5, 0), 1),
    Page(147, P(2, 2, 6, 5, 0), 3),
    Page(148, P(-2, 2, 6, 5, 0), 3),
    Page(149, P(-2, 2, 6, 5, 1), 2),
    Page(150, P(3, 5, 0), 2),
    Page(151, P(2, 2, 1), 3),
    Match(152, StepOpponentTurn, P(0, 2, 0), 4),
    ScorePage(153, P(-2, 2, 0, 5, 0), 2, 1),
    Page(154, P(2, 2, 1, 5, 0), 2),
    Match(155, StepHandOff, P(0, -1, -1, 5, 0), 4),
    Result(156, Lost, P(-2, 4, 5, 5, 1), 2),
    Result(156, Won, P(-2, 1, 0, 5, 2), 2),
    Result(156, WonWidely, P(-2, 3, 0, 5, 2), 3),
    Result(157, Lost, P(2, 4, 5, 5, 0), 2),
    Result(157, Won, P(2, 1, 1, 5, 2), 2),
    Result(157, WonWidely, P(2, 3, 1, 5, 2), 3),
    Defeat(158, P(0, 4, 5, 5, 0)),
    Result(158, WonAny, P(-2, 0, 0, 5, 0), 2),
    {159, Lost, StepLoseExit, P(0, 4, 5, 5, 0), 0, 0, Bare, nullptr, nullptr, -1, false},
    Result(159, WonAny, P(-2, 3, 3, 5, 0), 2),
    Scene(160, P(0, 3, 3, 5, 0), P(0, -1, -1, 5, 0), "media\\story-09.jpg", "media\\tam-n14.mid"),
    // The award ceremony.
    Page(161, P(-2, -1, -1, 5, 0), 3),
    Page(162, P(-2, -1, -1, 5, 0), 2),
    Page(163, P(2, -1, 6, 5, 0), 1),
    Page(164, P(-2, -1, 6, 5, 1), 3),
    Page(165, P(-2, -1, 6, 5, 0), 3),
    Row(166, AnyResult, StepSoundCue, P(0, -1, 6, 5, 0)),
    Page(167, P(2, -1, 3, 5, 0), 1),
    Page(168, P(-2, -1, 3, 5, 0), 3),
    Page(169, P(-2, -1, 6, 5, 0), 2),
    Page(170, P(3, 2, 6, 5, 0), 1),
    Page(171, P(-2, 2, 6, 5, 0), 2),
    Row(172, AnyResult, StepAward, P(-2, 0, 6, 5, 0), 2),
    Row(173, AnyResult, StepSoundCue, P(0, -1, 6, 5, 0)),
    Row(174, AnyResult, StepByPoints, P(3, 3, 3, 5, 0), 3),
    Row(175, AnyResult, StepByPoints, P(2, 3, 3, 5, 1), 3),
    Page(176, P(3, -13, 3, 5, 2), 1),
    Page(177, P(-2, -12, 3, 5, 2), 1),
    Page(178, P(-2, 2, 4, 5, 2), 2),
    Page(179, P(-2, 0, 6, 5, 0), 3),
    Page(180, P(-2, 0, 6, 5, 0), 3),
    Page(181, P(-2, 0, 6, 5, 1), 3),
    Page(182, P(-2, 0, 6, 5, 0), 3),
    Scene(183, P(0, 0, 6, 5, 0), P(0, 5, 0), "media\\story-10.jpg"),
    // The banquet.
    Page(184, P(3, 5, 0), 3),
    Page(185, P(2, 1, 1), 1),
    Page(186, P(3, 0, 1), 3),
    Page(187, P(2, -1, 4), 1),
    Page(188, P(2, -1, 6), 3),
    Page(189, P(-2, -1, 1), 2),
    Page(190, P(2, -1, 3), 1),
    Row(191, AnyResult, StepDim, P(0, -1, -1)),
    Row(192, AnyResult, StepEndCard, P(0, -1, -1)),
    Row(193, AnyResult, StepFinalFade, P(0, -1, -1)),
};
const int storyScriptCount = sizeof storyScript / sizeof storyScript[0];

const ScriptStep* FindScriptStep(int step, int result) {
    int variant = result < 0 ? Lost : result == 0 ? Won : WonWidely;
    for (int i = 0; i < storyScriptCount; ++i) {
        const ScriptStep& s = storyScript[i];
        if (s.step != step) continue;
        if (s.variant == AnyResult || s.variant == variant ||
            (s.variant == WonAny && variant != Lost))
            return &s;
    }
    return nullptr;
}

int ShieldForPoints(int points) {
    if (points >= 25) return ShieldPlatinum;
    if (points >= 21) return ShieldGold;
    if (points >= 15) return ShieldSilver;
    return ShieldBronze;
}
