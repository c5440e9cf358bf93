// SPDX-License-Identifier: MIT
// The first two matches in English, and the host announcing the semifinal.
#include "story/story_english.h"

// Rows that share a step are told apart by the outcome: 63 to 66 and 84 to 86 have a loss, a win
// and a wide win, while 67 and 87 have only the two wins. Steps 60 and 81 hold one %s, which
// DrawLines fills with opponentScore times 100 million, so a posted 60 reads as 6 billion.
// IsScoreFormat accepts a single percent sign; with a second one the text is printed as it stands,
// %s included. The loss texts of 66 and 86 are split by \n into two lines, as many as StoryPageBox
// allows a defeat page.
const EnglishPage storyRoundsEnglish[] = {
    // Round 1: Bruno.
    {52, 0, "Professor, round one is about to start! Here comes your opponent!"},
    {53, 0,
     "Hey, gramps. So you're my opponent? Name's Bruno. Nobody beats my reflexes. No way I'm "
     "losing to some egghead professor!"},
    {54, 0,
     "Amoeba or whatever, it's all about the steering. Bet your old fingers can't keep up, "
     "huh? Sorry, old-timer, you're going home after round one!"},
    {55, 0, "Ho ho! What a spirited young man."},
    {56, 0,
     "Laugh while you can. I'm going first, and I'll show you one monster of a score. Keep "
     "your eyes peeled!"},
    {57, 0, "Hmph! Calling you an old-timer! Professor, don't you dare lose to him!"},
    {58, 0,
     "Now, now, no need to get cross. No match is decided until it's played. Let us first see "
     "what he can do."},
    {60, 0, "How's that! My score: %s! Beat that if you can, gramps!"},
    {61, 0, "Hm, not bad at all. But not unbeatable either. Well then, my turn."},
    {63, OnLoss, "Ha-ha! All talk, gramps! Go back to your desk where you belong, Prof!"},
    {63, OnWin, "Wh... what!? You beat my score...! Gramps, who ARE you...!?"},
    {63, OnWideWin,
     "N-no way...!? That's a whole other league...! Crushed like this by an old man...!"},
    {64, OnLoss, "Professor... we lost..."},
    {64, OnWin, "Phew, we scraped through. Reflexes alone won't win this sport, my boy."},
    {64, OnWideWin,
     "Ho ho! That went better than I expected. In this sport, how you eat matters more than speed. "
     "Never let the combo or the F.A. drop: that's the secret of a high score."},
    {65, OnLoss, "Tsk... how careless of me. I ought to have known better."},
    {65, OnWin,
     "...Tch. A loss is a loss. I'll give you that. Go all the way for me too, "
     "gramps!"},
    {65, OnWideWin,
     "...I give up. You crushed me, gramps. I mean, Professor. Now I'm gonna stick around and "
     "watch you win the whole thing!"},
    {66, OnLoss,
     "At the start, let the bacteria multiply for a while.\nMove in circles to eat them "
     "efficiently."},
    {66, OnWin,
     "You did it, Professor! Round one cleared! And Bruno turned out nice in the "
     "end."},
    {66, OnWideWin, "Amazing, Professor! That was a landslide! Bruno's eyes were like saucers!"},
    {67, OnWin,
     "Indeed. But it's only round one. The next opponent will be tougher, mark my words."},
    {67, OnWideWin,
     "Ho ho, call it the wisdom of age. But no getting careless. We stay on our toes for the "
     "next one."},
    // Round 2's rule: the wipe-out bonus doubled.
    {68, 0,
     "Splendid battles, all! Round one is over! To those still standing: congratulations! "
     "And now, round two shall have a special rule!"},
    {69, 0,
     "In round two, the Wipe-out Bonus for eating every last bacterium is doubled, to 6 "
     "billion points! Wipe out the dish, and a comeback is within reach!"},
    {70, 0,
     "But beware: the greater the greed, the greater the risk. Attack or defend? The choice is "
     "yours! Let round two begin! Wahahaha!"},
    {71, 0,
     "A doubled Wipe-out Bonus... that's a big one. Our opponent will surely be going for it "
     "too."},
    {72, 0,
     "But Professor, isn't eating every last one hard? Every bite builds up poison and drains "
     "your stamina."},
    {73, 0,
     "Just so. Overeat and dry up, and all is lost. Mind your stamina and corner them to the "
     "very last one. Clearing the dish quickly is what will decide it."},
    // Round 2: Marguerite.
    {74, 0, "Professor, your round two opponent is here! She's so elegant...!"},
    {75, 0,
     "Good day, Professor. I am Marguerite. I dabble a little in botany. What an honour to "
     "face someone as famous as you."},
    {76, 0,
     "Most gracious of you. Do go easy on an old man. And how do you mean to play the doubled "
     "Wipe-out Bonus, madam?"},
    {77, 0,
     "Ohoho, you shall have to watch and see. I am rather good at tidying up, you know. Down "
     "to the very last speck."},
    {78, 0,
     "Tidying up... she means to eat every last one. Professor, she looks so gentle, but her "
     "eyes are deadly serious...! Don't let your guard down!"},
    {79, 0,
     "Professor, if the Wipe-out Bonus is 6 billion points and she pulls it off, her score "
     "will be huge! Just watching, my heart's pounding...!"},
    {81, 0,
     "Thank you for waiting. My result is... %s points. What do you make of that, "
     "Professor?"},
    {82, 0,
     "Hmm, impressive. She claimed the Wipe-out Bonus with style. To beat that, I too must "
     "wipe out the dish."},
    {84, OnLoss, "Oh dear, what a pity, Professor. It seems I am the better at tidying up."},
    {84, OnWin, "My...! You beat my score. I underestimated you, Professor."},
    {84, OnWideWin,
     "Goodness...! To be beaten by so much. You made my prized tidying look like child's "
     "play."},
    {85, OnLoss,
     "Hmm... just one step short of a wipe-out. Too greedy, and my stamina gave out..."},
    {85, OnWin, "Phew, that was a close one. I couldn't relax until the very last bacterium."},
    {85, OnWideWin,
     "Ho ho, I managed to polish off the lot. Herd the bacteria into one spot first, and "
     "wiping them all out isn't so very hard, you see."},
    {86, OnLoss,
     "Practise quick-attack steering to clear the dish fast.\nRaising Stamina (M) helps "
     "too."},
    {86, OnWin,
     "I have lost. But what a delightful match it was. Do your best in the semifinal, "
     "Professor. I shall be cheering from the stands."},
    {86, OnWideWin,
     "A complete defeat. Such skill, I never imagined... You simply must win it all, "
     "Professor. I shall be cheering from the stands."},
    {87, OnWin,
     "Professor, we're through to the semifinal! Marguerite was smiling at the end. I want to "
     "grow up to be a lady like her."},
    {87, OnWideWin,
     "Professor, into the semifinal with a landslide! Landing a wipe-out feels amazing! Let's "
     "keep this going!"},
    {88, 0,
     "Indeed. But from here on, they're all strong. Oh? The Count has another announcement, "
     "it seems."},
    // The semifinal's rule: R and F at their minimum.
    {89, 0,
     "Round two was a sight to behold! You four who remain, well done for coming this far! "
     "Just two steps from glory now: the semifinals!"},
    {90, 0,
     "Here is the semifinals' special rule: Immunity (R) and Fluidity (F) are both "
     "fixed at their lowest, level 1!"},
    {91, 0,
     "You will fight with an amoeba weak to poison and stiff of body. Your F.A. will "
     "struggle, and every bite will sap your stamina. Show me how you rise above it!"},
    {92, 0,
     "I have already chosen the pairings. The Professor's opponent is... oho, now this is an "
     "interesting match. Both of you, step forward!"},
};
// Counts rows, not steps: step 63 alone adds three, one for each outcome. A search by step
// therefore has to compare the outcome too, and cannot use the step as an index.
const int storyRoundsEnglishCount = sizeof storyRoundsEnglish / sizeof storyRoundsEnglish[0];
