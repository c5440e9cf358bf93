// SPDX-License-Identifier: MIT
// The award ceremony, the banquet and the ending, in English.
#include "story/story_english.h"

// Supplies the English text for script steps 161 to 192 as a constant table, which
// storyEnglishActs lists as the last of its four acts. EnglishFor walks the acts in that order and
// returns the text of the first entry whose step and `when` both equal those of the script row.
// Nothing here draws or changes state. A mistyped step or mask therefore shows up only in the
// lookup, as nullptr or as another row's words.
const EnglishPage storyCeremonyEnglish[] = {
    // The award ceremony.
    {161, 0,
     "The award ceremony of the first Zentaris tournament begins! The winner: the Professor! "
     "He beat one strong rival after another, and at the last even me. Magnificent!"},
    {162, 0,
     "In honour of that magnificent play, I hereby confer upon you the title of First "
     "Zentaris Champion!"},
    {163, 0, "I accept it with humble thanks."},
    {164, 0,
     "This title marks one who has wits, skill and nerve alike. On the name of the House of "
     "Valden, I swear your name shall be told for generations!"},
    {165, 0,
     "An ancient device revived, and its first champion born. This night shall go down in "
     "history! Come, everyone, a grand round of applause for our new champion!"},
    {167, 0, "Well, well. This is rather embarrassing."},
    {168, 0,
     "Next, the certificate and the prize. 'This is to certify that the above-named has won "
     "the first Zentaris tournament.' Congratulations, Professor!"},
    {169, 0,
     "And lastly, the commemorative shield. It goes to the young lady who stood by the "
     "Professor all the way: his assistant!"},
    {170, 0, "Huh? M-me!?"},
    {171, 0,
     "Indeed. The shield's splendour depends on how you fought. The more wide wins, and the "
     "fewer retries, the brighter it shines."},
    {172, OnBronze,
     "Having witnessed your campaign, I present to you, young lady... the shining Bronze "
     "Shield!"},
    {172, OnSilver,
     "Having witnessed your campaign, I present to you, young lady... the noble Silver "
     "Shield!"},
    {172, OnGold,
     "Having witnessed your campaign, I present to you, young lady... the dazzling Gold "
     "Shield!"},
    {172, OnPlatinum,
     "Having witnessed your campaign, I present to you, young lady... the supreme Platinum "
     "Shield!"},
    {174, OnBronze,
     "The Bronze Shield...! Thank you so much! Professor, next time let's aim for a shinier "
     "one. I'll support you even better!"},
    {174, OnSilver,
     "The Silver Shield...! It's beautiful...! Thank you, Count! Professor, let's put it up "
     "in the lab!"},
    {174, OnGold,
     "The Gold Shield!? I've never seen anything so dazzling! Thank you, Count! Professor, "
     "I'll treasure it all my life!"},
    {174, OnPlatinum,
     "P-Platinum!? That's the very best shield, isn't it!? Professor, I feel like I'm "
     "dreaming...! Thank you so, so much, Count!"},
    {175, OnBronze | OnSilver,
     "Ho ho, well done, my dear. But it seems there are finer shields still. At the next "
     "tournament, we shall win in even grander style."},
    {175, OnGold,
     "Indeed, a splendid shine. Yet I hear there is one finer still. Next time, we aim for a "
     "perfect victory."},
    {175, OnPlatinum,
     "Ho ho! Nothing but wide wins, and not a single retry. My finest campaign, if I may say "
     "so. And all thanks to your support, my dear."},
    {176, 0, "Professor... Hehe, thank you!"},
    {177, 0, "Wahahaha! What a fine pair you two make!"},
    {178, 0, "And finally, a few words from me to you all. Lend me your ears a little longer!"},
    {179, 0,
     "This device beneath us is the legacy of a civilisation that perished long ago. In my "
     "youth I found it, studied it, and brought it back to life as Zentaris."},
    {180, 0,
     "What the ancients sought with this device is still wrapped in mystery. But tonight's "
     "battles have convinced me of one thing."},
    {181, 0,
     "A heart that studies life, invents, and never stops striving. That is what the ancients "
     "put into this device, and what we scientists must carry on!"},
    {182, 0,
     "The tournament will be held again next year! Vanquished and champion alike, hone your "
     "skills! Now, let the banquet begin! Eat well, and talk long!"},
    // The banquet.
    {184, 0,
     "Wow...! Professor, look at this feast! Mountains of meat, cakes and fruit! I can't "
     "decide what to eat first!"},
    {185, 0, "Ho ho, eat as much as you like tonight."},
    {186, 0,
     "But Professor, I feel kind of funny. I spent all day watching an amoeba eat bacteria, "
     "and now I'm starving too."},
    {187, 0, "Ho ho! Just mind you don't chain too big a combo and upset your tummy."},
    {188, 0,
     "...A device left by an ancient civilisation, hm. I suspect it holds many more secrets "
     "yet. When we get home, I shall start my research at once."},
    {189, 0, "Professooor! Hurry up, or the desserts will all be gone!"},
    {190, 0, "Dear me... coming, coming."},
    {192, 0, "Story fin."},
};
// The division has to stand beside the table, since the header declares the array without a bound
// and sizeof cannot be applied to it elsewhere. It follows added or removed entries by itself:
// three entries of 16 bytes would give 48 / 16 = 3. The value is a compile-time constant, so it is
// in place before storyEnglishActs, in another source file, copies it. The header's extern
// declaration must stay included, as a namespace-scope const would otherwise be local to this
// file.
const int storyCeremonyEnglishCount = sizeof storyCeremonyEnglish / sizeof storyCeremonyEnglish[0];
