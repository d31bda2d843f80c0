// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
// the error is on line 10, after a tab and a two-byte character
	#[doc = "ü"] #[repr(align(4))]
enum Wide {
    A,
}
