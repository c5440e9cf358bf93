// SPDX-License-Identifier: MIT
// The lectures' dialogue in English. The professor speaks as an old scholar; the assistant
// is casual with him and calls him "Professor". Every figure is what the game really pays,
// in shown points: base 10/20/30 by colour, the level up to 10, 1 million per hundred of a
// combo, 100,000 per rest point and eat, and the end bonuses of the tally.
#include "research/lecture_english.h"

const char* const lectureTopicsEnglish[LectureTopicCount][2] = {
    {"Zentaris Basics", nullptr},
    {"Essentials 1: Formula", nullptr},
    {"Essentials 2: Bonuses", nullptr},
    {"Boost!", nullptr},
    {"Tactics & Thoughts", nullptr},
    {"Beyond 10 Billion", "?????\?(10 billion)"},
    {"The Nation's Best", "?????\?(13 billion)"},
};

// The English half of menuPrompt. It is drawn in font18 and has 450 px of room (590 - 140), the
// width researchTexts hands to the fit test. The keys it names are the ones MenuInput answers to,
// so a change to either needs the other.
const char* const lectureMenuPromptEnglish = "Choose with ↑↓, press → to open.";
// Shown on pages 13 to 19 only, in font22 with 560 px of room (615 - 55). The dialogue quotes its
// terms word for word: 'Fluidity' on page 13, 'Enemy LV' on 17 and '+α' on 18, so a term renamed
// here has to be renamed in those pages too. F.A. is explained on pages 11 and 12, before the bar
// appears.
const char* const lectureFormulaEnglish = "Base x Enemy LV x (Combo + F.A. x 150 x Fluidity) +α";

// Numbers run without a break inside a lecture, because TurnPage goes on by adding 1; the jumps,
// such as 7 to 11, fall between lectures. Neighbouring literals are joined with nothing between
// them, so each piece but the last needs its trailing space. A page gets three lines, 530 px wide
// for the professor (520 on page 50) and 490 px for the assistant. Some figures lean on others:
// the 3 billion of page 23 is the "six Clear Bonuses" of page 24 only while page 22 says 500
// million, and page 44's "three greens" rests on 30 against 10.
const EnglishLecturePage lecturePagesEnglish[] = {
    // The basics.
    {1, "Right, today I shall teach you the basics of Zentaris, a sport in which you steer an "
        "artificial amoeba to eat bacteria. A wealthy count devised it to train scientists."},
    {2, "And soon its very first tournament is to be held. Scientists who fancy their skills "
        "will come from all over the world. If we're to enter, we'd best do our research now."},
    {3, "What decides the winner is the total score of a round. Base points start at a mere 10 "
        "a bacterium... but play well, and the total swells into the billions."},
    {4, "There are three kinds of bacteria, right, Professor? Reds are aggressive and breed "
        "towards the amoeba, blues are timid and breed away from it, and greens are in between."},
    {5, "The basics are simple: keep eating, and don't die. The longer you eat, the longer the "
        "combo and the higher the score. Run out of stamina, and the round is over."},
    {6, "But Professor, every bacterium you eat poisons you a little, doesn't it? Eat too many "
        "and run out of stamina, and it's all over. And no Clear Bonus for you, either."},
    {7, "Er, yes, quite right. How often I've wept over that myself... Well, the rest is trial "
        "and error. Play it for yourself, and find your own knack!"},

    // The scoring formula.
    {11, "For scoring, two things matter above all: the combo bonus and the frame average. The "
         "frame average is called F.A. for short."},
    {12, "The F.A. is the average number eaten per frame, over the last three frames: the more "
         "you eat at once, the higher it goes. Now, let's look at the scoring formula."},
    {13, "Professor, what's this 'Fluidity' in the formula? It's the parameter from the setup "
         "screen, isn't it? Why is it multiplied by the F.A.?"},
    {14, "Fluidity is a parameter you set yourself before the round. Raise it and the body grows "
         "softer and reaches further when it eats. And the F.A. counts for more in the score."},
    {15, "Then maxing out Fluidity makes you unbeatable! And if I set every parameter to 5 "
         "while I'm at it... Huh? I'm out of points."},
    {16, "It's not that easy. You have only 17 points in all. Strengthen one thing, and "
         "something else is weaker. Choosing what to raise is where skill comes in."},
    {17, "'Enemy LV' is the enemies' level, which rises as time passes, up to 10, multiplying "
         "the points as it goes. And every 100 in a combo pays a bonus of 1 million points."},
    {18, "Hey, Professor, what's the '+α' at the end of the formula? It's tacked on like an "
         "extra."},
    {19, "The '+α' is for the points you leave unassigned. Each rest point adds 100,000 points "
         "to every bacterium you eat. Modest, but it adds up to no small sum."},

    // The bonuses at the end of a round.
    {21, "Next, the bonuses at the end of a round. In fact, for most players these end-of-round "
         "bonuses make up nearly half the total score."},
    {22, "I know the Clear Bonus, Professor. Survive to the end, or eat every last one, and it's "
         "500 million points. You get it just for not dying, so it's a big one."},
    {23, "That's not all: 200,000 points per sample eaten, 200,000 per step of your max combo, "
         "100 million per point of max F.A. And wipe out every bacterium for 3 billion!"},
    {24, "3 billion!? That's six Clear Bonuses all by itself! But eating every single one can't "
         "be easy. The bonus you go for changes your whole plan."},
    {25, "Indeed. Start with a way of your own, then polish it bit by bit as you watch the "
         "results. And study the bonuses one by one on the end screen!"},

    // The boost.
    {31, "Now, the boost. When a combo reaches 1,000, a breeding boost begins. While it lasts, "
         "the bacteria level up twice as fast and breed much faster."},
    {32, "Enemies getting stronger twice as fast? That's scary! Is there anything good about it, "
         "Professor? It just sounds like trouble to me..."},
    {33, "Plenty! During a boost, the formula's points are doubled. And each time the combo "
         "reaches 2,000, 3,000 and on, the breeding grows wilder and the feast goes on."},
    {34, "So there's more and more to eat! But if the combo breaks, the boost ends too, right? "
         "Then I must never let it break."},
    {35, "Exactly. Mastering the boost is the way past the 10 billion wall. Practise hard and "
         "make it your own."},

    // Tactics.
    {41, "Tactics fall broadly into two types. The first is the combo type: raise Immunity "
         "and keep eating steadily, building long, stable combos."},
    {42, "The second is the F.A. type: raise Speed and Fluidity, dive into swarms and devour "
         "them in one go. Explosive, but it burns through stamina just as fast."},
    {43, "I think I like the combo type. Once a combo passes 3,000, the score just shoots up. "
         "It's so satisfying to watch, Professor."},
    {44, "Indeed. Remember too that the base points differ by colour: green 10, red 20, blue "
         "30. So one blue is worth three greens."},
    {45, "So going for blues pays off big! They breed as if running away, so they're worth the "
         "chase. And reds come right to you. This is getting fun!"},
    {46, "Next, mark how a boost ends. It ends when the combo breaks or the round ends. But you "
         "can turn that to your advantage."},
    {47, "In a boost the enemies level up twice as fast and breed much faster. At times it's "
         "wise to break the combo on purpose and end the boost before things get out of hand."},
    {48, "Which type to choose, and when to go all in? The combinations of parameters and "
         "tactics are endless. Finding a winning way all your own is the joy of research."},
    {49, "Professor, the ranking gives titles by score too, doesn't it? I wonder if anyone ever "
         "gets the very top one. Hey, shall we go for it too?"},
    {50, "Of course! Our aim is the highest title and nothing less. Put everything we've studied "
         "to use and hone your skills. I wish you the very best!"},

    // Beyond 10 billion.
    {55, "Well, well, you've passed 10 billion points. Splendid. Now we study how to score 10 "
         "billion or more every time. A lucky run and real skill are two different things."},
    {56, "What matters is practising with a purpose. Don't just play aimlessly: set an aim, like "
         "'today I stretch the combo' or 'today I raise the F.A.', and work at it."},
    {57, "The ranking also records the parameters used. Look up those of your best run and try "
         "to retrace how you played it. That's good practice too."},
    {58, "If I change the parameters every time, I can't tell whether it was the tactics or the "
         "parameters that worked. Should I keep them fixed for a while, Professor?"},
    {59, "Just so. Only with the parameters fixed can you see whether a tactic is good or bad. "
         "When comparing, keep the conditions the same: the first rule of research."},
    {60, "And you know what, Professor? I just have this feeling... doesn't a higher Fluidity "
         "tend to give higher scores? It's only a hunch, though."},
    {61, "Oho, you've spotted something there. I think so too. Hold on to that hunch."},

    // The strongest players.
    {65, "Past 13 billion points? Then you're a true champion, one of the finest players in the "
         "land, I'd say."},
    {66, "Amazing, Professor! We've really come that far!"},
    {67, "Records are gathered from players all over the world. There's always someone better. "
         "Wouldn't you like to know where you stand?"},
    {68, "How can I see other people's records? I want to know too, Professor."},
    {69, "For the details, read the user guide that comes with this game. Keep up your "
         "research, and aim ever higher!"},
};
// The row count follows the table, so adding a page needs no edit here. It has to be worked out in
// this file: the header declares the array without a bound, and sizeof cannot be applied to it
// there. The header's extern also gives these const objects external linkage, which they would
// otherwise lack.
const int lecturePagesEnglishCount = sizeof lecturePagesEnglish / sizeof lecturePagesEnglish[0];

// Searches by the stored number, not by position: page 11 sits at index 7, since 8 to 10 do not
// exist. With a duplicated number the earlier row wins. The pointer returned is to a string
// literal, so it stays valid for the whole run and the caller must not free it.
const char* EnglishLecture(int number) {
    // The loop takes its bound from the array's own type, which is complete here, so it cannot
    // drift from the count above.
    for (const EnglishLecturePage& p : lecturePagesEnglish)
        if (p.number == number) return p.text;
    // Reached for 0, for the gaps between lectures and for a page not yet given in English.
    // DrawLines then leaves the balloon empty; it does not fall back to the Japanese lines.
    return nullptr;
}
