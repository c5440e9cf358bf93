-- Every verified run. The numbers are the verifier's, never the client's.
CREATE TABLE runs (
    id bigserial PRIMARY KEY,
    name text NOT NULL CHECK (char_length(name) = 3),
    score bigint NOT NULL CHECK (score >= 0),        -- the total after the tally, stored tens
    round_score bigint NOT NULL CHECK (round_score >= 0),
    max_combo integer NOT NULL,
    max_frame_average integer NOT NULL,
    eaten integer NOT NULL,
    passes integer NOT NULL,
    end_reason smallint NOT NULL,
    param_code integer NOT NULL,
    simulation_version integer NOT NULL,
    replay bytea NOT NULL,
    sha256 bytea NOT NULL UNIQUE CHECK (octet_length(sha256) = 32),
    submitted_by inet NOT NULL,
    submitted_at timestamptz NOT NULL DEFAULT now()
);

-- The top list: best score first, the earlier submission first among equals.
CREATE INDEX runs_ranking ON runs (score DESC, submitted_at, id);
