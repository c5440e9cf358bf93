// SPDX-License-Identifier: MIT
// The research screen: a menu of seven topics, each a short illustrated dialogue.
#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "records/records.h"
#include "research/lecture_english.h"
#include "research/lecture_pages.h"
#include "research/research_state.h"

namespace {

constexpr int FirstTopicY = 48, TopicStep = 35;
constexpr int FormulaFirstPage = 13, FormulaLastPage = 19;
// Words end 35 px inside the balloon's right edge (x 625); the topics are centred in the
// cursor's frame, 170..460.
constexpr int PageRight = 590, PromptX = 140, FormulaX = 55, FormulaRight = 615;
// 282 px: the cursor frame's 290 less 4 px on either side.
constexpr int TopicRoom = 460 - 170 - 8;

const Words menuPrompt = {"↑↓で選択し、→を押して決定してね。", lectureMenuPromptEnglish};
const Words formula = {"素点x敵ＬＶx(comb数 + F.A.x150x流動性) +α", lectureFormulaEnglish};

const char* TopicLabel(int k, bool locked) {
    if (gLanguage == LanguageEnglish) return lectureTopicsEnglish[k][locked ? 1 : 0];
    return locked ? lectureTopics[k].lockedLabel : lectureTopics[k].label;
}

// Topics 0 to 4 are open to everyone. The loop keeps the highest topic whose score is met, and
// every topic up to it counts as open, so unlock scores must not fall from one topic to the next.
int LastReachableTopic() {
    int last = 4;
    for (int k = 5; k < LectureTopicCount; ++k)
        if (gRecords.ranking[0].score >= lectureTopics[k].unlockScore) last = k;
    return last;
}

void DrawLines(const LecturePage& page) {
    unsigned int grey = MakeColor(100, 100, 100);
    const LectureBox b = LecturePageBox(page);
    const int x = b.x;
    if (gLanguage == LanguageEnglish) {
        if (const char* text = EnglishLecture(page.number))
            DrawWrapped(x, 350, 25, grey, *b.box.font, b.box.room, b.lines, text);
        return;
    }
    for (int i = 0; i < 3 && page.lines[i]; ++i)
        PrintfWithFont(x, 350 + 25 * i, grey, font18, "%s", page.lines[i]);
}

void DrawPage(int number) {
    if (number == 0) {
        DrawImage(0, 325, imgBalloon2, 1);
        DrawWords(PromptX, 350, MakeColor(100, 100, 100), font18, Say(menuPrompt));
        return;
    }
    const LecturePage* page = FindLecturePage(number);
    if (!page) return;
    // The speaker's expression goes on first, the listener's over it.
    if (page->speaker == Professor) {
        // Pose 0 draws nothing and leaves the portrait from DrawTopicMenu showing.
        if (page->professor) DrawImage(480, 50, imgMAUp[page->professor], 1);
        if (page->assistant) DrawImageMirrored(-20, 90, imgWAUp[page->assistant], 1);
        DrawImageMirrored(0, 325, imgBalloon2, 1);
    } else {
        if (page->assistant) DrawImageMirrored(-20, 90, imgWAUp[page->assistant], 1);
        if (page->professor) DrawImage(480, 50, imgMAUp[page->professor], 1);
        DrawImage(0, 325, imgBalloon2, 1);
    }
    if (number >= FormulaFirstPage && number <= FormulaLastPage) {
        DrawRect(45, 296, 620, 320, MakeColor(10, 10, 10), 1);
        DrawWords(FormulaX, 295, MakeColor(240, 200, 50), font22, Say(formula));
    }
    DrawLines(*page);
}

void MenuInput(int last) {
    switch (ReadDirection()) {
    case DirUp:
        if (gSession.screenPage > FirstTopicY) {
            gSession.screenPage -= TopicStep;
            gSession.inputWait = 7;
        }
        break;
    case DirDown:
        // With last = 4 the cursor stops at 48 + 35 * 4 = 188.
        if (gSession.screenPage < FirstTopicY + TopicStep * last) {
            gSession.screenPage += TopicStep;
            gSession.inputWait = 7;
        }
        break;
    case DirRight: {
        PlaySound(sndCursor31, PlayBack, 1);
        // Being nonzero, this also keeps TurnPage, later in the same pass, from taking the same
        // press and skipping the first page.
        gSession.inputWait = 6;
        int k = (gSession.screenPage - FirstTopicY) / TopicStep;
        // The division truncates toward zero, so a y of 20 would give topic 0; the first test
        // rules out anything above the first row.
        if (gSession.screenPage >= FirstTopicY && k <= last)
            gResearch.lecturePage = lectureTopics[k].firstPage;
        break;
    }
    case DirLeft:
        HandOver(ScreenTitle);
        PlaySound(sndBuuu, PlayBack, 1);
        gSession.inputWait = 10;
        gSession.screenPage = 0;
        gResearch.lecturePage = 0;
        break;
    }
}

// Any direction turns the page; a lecture is read to its end.
void TurnPage() {
    int topic = LectureTopicOfPage(gResearch.lecturePage);
    if (topic < 0 || !FindLecturePage(gResearch.lecturePage)) return;
    // The wait is only tested here; UpdateResearch has already lowered it in this pass.
    if (gSession.inputWait != 0 || ReadDirection() == DirNone) return;
    if (gResearch.lecturePage < lectureTopics[topic].lastPage) {
        gResearch.lecturePage += 1;
        gSession.inputWait = 7;
        PlaySound(sndCursor31, PlayBack, 1);
    } else {
        gResearch.lecturePage = 0;
        gSession.inputWait = 10;
        PlaySound(sndSe013, PlayBack, 1);
    }
}

} // namespace

LectureBox LecturePageBox(const LecturePage& page) {
    int x = page.speaker == Assistant ? 100 : page.number == 50 ? 70 : 60;
    return {x, {&font18, PageRight - x, 0}, 3};
}

// The topics' labels come in a table of their own beside the English lectures; the fit test
// measures them from there.
const BoxedWords researchTexts[] = {
    Boxed("lecture menu prompt", menuPrompt, {&font18, PageRight - PromptX, 0}),
    Boxed("lecture formula", formula, {&font22, FormulaRight - FormulaX, 0}),
};
const int researchTextsCount = sizeof researchTexts / sizeof researchTexts[0];
const TextBox lectureTopicBox = {&font24, TopicRoom, 0};

void DrawTopicMenu() {
    DrawImage(0, 0, imgSetupBack, 0);
    DrawImage(480, 50, imgMA31, 1);
    DrawImageMirrored(-20, 90, imgWA11, 1);

    int last = LastReachableTopic();
    unsigned int white = MakeColor(230, 230, 230);
    for (int k = 0; k < LectureTopicCount; ++k) {
        const LectureTopic& t = lectureTopics[k];
        // Asks for a locked label only where the Japanese table has one, so a nullptr is not
        // picked for a topic that never locks.
        const char* label = TopicLabel(k, k > last && t.lockedLabel);
        int w = MeasureWords(font24, label);
        DrawWords(320 - w / 2, 50 + TopicStep * k, white, font24, label);
    }

    // m steps from 0 to 9, four frames each, so the frame's colour runs from (230, 120, 200) to
    // (140, 210, 200) and jumps back every 40 frames.
    int m = (int)((gSession.frameCounter / 4u) % 10u);
    unsigned int colour = MakeColor(230 - 10 * m, 120 + 10 * m, 200);
    int c = gSession.screenPage;
    DrawRect(170, c, 460, c + 28, colour, 0);
    DrawRect(168, c - 2, 462, c + 30, colour, 0);
}

void UpdateResearch() {
    if (gSession.inputWait > 0) gSession.inputWait -= 1;
    if (gSession.inputWait == 0 && gResearch.lecturePage == 0) MenuInput(LastReachableTopic());
}

void DrawResearchPage() {
    DrawPage(gResearch.lecturePage);
}

void UpdateResearchPage() {
    TurnPage();
}
