token_dump::dump! {
/// outer line
//! inner line
/** outer block */
/*! inner block */
/** block /* nested */ and ** stars */
/**
 * multi
 * line
 */
//// four slashes: a plain comment
/***/ /**/ /*** three stars: plain */
///
//!
///no space
/// "double" 'single' \backslash\ \n \u{41} {braces} #hash
/// é at the start and in the middle: áb, ́
/// soft­hyphen no break ​zero width 　ideographic space
/// marks: া ি ೀ ﾞ ᬻ ⃝ tag󠁁 vs️ 🏻
/// controls:   [31m   ﻿ tab	here
/// unicode: 日本 𝕏 é Å 􏿽 
/// crlf line
/** crlf
 block
*/
x /// after a token
#[doc = "written"] y
#![doc = r"written inner"]
}
