-- A run's identity is its play (the verifier's playId: a SHA-256 of the seed, levels, story
-- step, passes, directions and simulation version), not its file's bytes: one play is ranked
-- once, under the name of whoever sent it first.
ALTER TABLE runs ADD COLUMN play_id bytea CHECK (octet_length(play_id) = 32);
CREATE UNIQUE INDEX runs_play ON runs (play_id);

-- Every run stored from now on comes with its play; the runs stored before get theirs from
-- the server, which plays their replays again before it serves and crosses them off here.
-- NOT VALID: the check holds for every row written from now on, not for those waiting.
ALTER TABLE runs ADD CONSTRAINT runs_play_known CHECK (play_id IS NOT NULL) NOT VALID;
CREATE TABLE runs_awaiting_play_id (id bigint PRIMARY KEY REFERENCES runs ON DELETE CASCADE);
INSERT INTO runs_awaiting_play_id SELECT id FROM runs;

-- Later copies of a play found among those runs: out of the ranking, kept for the record with
-- the run that holds the play. A column added to runs is added here too.
CREATE TABLE superseded_runs (
    LIKE runs,
    kept_id bigint NOT NULL,
    superseded_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (id)
);
