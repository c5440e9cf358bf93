-- A play's identity is now what its round did pass for pass, not the directions its file
-- holds: both directions of a pair held where they cancel out no longer make another play.
-- Every stored run gets its new identity from the server before it serves, as when runs first
-- had identities: each replay is verified once more, the earliest run of a play keeps it and
-- the later copies move to superseded_runs. A run whose replay no longer plays keeps what it
-- had: an identity of the old kind matches no play from now on.
INSERT INTO runs_awaiting_play_id SELECT id FROM runs ON CONFLICT DO NOTHING;
